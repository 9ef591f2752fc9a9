#include "UsePolicy.h"

#include "ui/frame/AppContext.h"
#include "ui/frame/JsCallback.h"
#include "ui/frame/Log.h"
#include "ui/frame/UnsavedWrites.h"

namespace morvanta {

UsePolicy::UsePolicy(QObject *parent) : QObject(parent) {}

UsePolicy::UsePolicy(UnsavedWrites &writes, QObject *parent) : QObject(parent), m_writes(&writes)
{
    start();
}

void UsePolicy::classBegin()
{
    if (m_writes)
        return;
    if (AppContext *app = AppContext::ofObject(this))
        m_writes = &app->writes();
    else
        qCWarning(lcMorvanta, "The attendance policy was made without an application context");
}

void UsePolicy::start()
{
    if (m_started)
        return;
    m_started = true;
    read();
}

void UsePolicy::refresh()
{
    m_started = true;
    read();
}

QVariantList UsePolicy::basisOptions() const
{
    QVariantList options;
    for (AttendanceBasis basis : {AttendanceBasis::Specified, AttendanceBasis::WorkingDays})
        options << QVariantMap{{QStringLiteral("key"), basisKey(basis)}, {QStringLiteral("text"), basisText(basis)}};
    return options;
}

void UsePolicy::read()
{
    if (!m_writes)
        return;
    m_writes->dbGet(policySchema, attendancePolicyId, this, [this](const Outcome &outcome) {
        m_unreadable = !outcome.ok;
        setPolicy(outcome.ok ? readAttendancePolicy(outcome.value)
                             : unreadableAttendancePolicy(QString::fromStdString(outcome.error)));
        if (m_loading) {
            m_loading = false;
            emit loadingChanged();
        }
    });
}

void UsePolicy::setPolicy(AttendancePolicy policy)
{
    if (policy == m_policy)
        return;
    m_policy = std::move(policy);
    emit policyChanged();
}

void UsePolicy::save(const QString &basis, int officeDaysPerWeek, const QJSValue &done)
{
    const auto finish = jsCallback<bool>(done, "UsePolicy.save");
    const auto known = basisNamed(basis);
    if (!known) {
        if (finish)
            finish(false);
        return;
    }
    save(*known, officeDaysPerWeek, finish);
}

void UsePolicy::save(AttendanceBasis basis, int officeDaysPerWeek, Done done)
{
    const auto finish = [done](bool ok) {
        if (done)
            done(ok);
    };
    if (!m_writes || officeDaysPerWeek < 0 || officeDaysPerWeek > maxOfficeDaysPerWeek)
        return finish(false);

    AttendancePolicy chosen;
    chosen.basis = basis;
    chosen.officeDaysPerWeek = officeDaysPerWeek;
    const Json shown = attendancePolicyRecord(Json(), basis, officeDaysPerWeek);
    const auto answered = [this, chosen, finish](const Outcome &outcome) {
        if (!outcome.ok) {
            qCWarning(lcMorvanta, "Failed to save the attendance policy: %s", outcome.error.c_str());
            return finish(false);
        }
        m_unreadable = false;
        setPolicy(chosen);
        finish(true);
    };
    // A record that cannot be parsed cannot be changed field by field: the
    // person's choice takes its place.
    if (m_unreadable) {
        m_writes->dbSet(policySchema, attendancePolicyId, shown, this, answered);
        return;
    }
    const RecordChangeFn change = [basis, officeDaysPerWeek](const Json &current) {
        Json next = attendancePolicyRecord(current, basis, officeDaysPerWeek);
        return next == current ? RecordChange::keep() : RecordChange::write(std::move(next));
    };
    m_writes->dbUpdate(policySchema, attendancePolicyId, change, shown, this, answered);
}

} // namespace morvanta
