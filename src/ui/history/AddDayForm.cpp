#include "AddDayForm.h"

#include "ui/records/DateFormat.h"
#include "ui/records/DayRecord.h"

#include "ui/frame/AppContext.h"
#include "ui/frame/Log.h"
#include "ui/frame/Router.h"
#include "ui/frame/UnsavedWrites.h"

#include <QRegularExpression>

namespace morvanta {

AddDayForm::AddDayForm(QObject *parent) : QObject(parent), m_date(todayDateId()) {}

void AddDayForm::classBegin()
{
    if (AppContext *app = AppContext::ofObject(this); app && !m_writes) {
        m_writes = &app->writes();
        m_router = &app->router();
    }
}

AddDayForm::AddDayForm(UnsavedWrites &writes, Router &router, QObject *parent)
    : QObject(parent), m_writes(&writes), m_router(&router), m_date(todayDateId())
{
}

void AddDayForm::setDate(const QString &date)
{
    if (date != m_date) {
        const bool could = canSubmit();
        m_date = date;
        emit dateChanged();
        if (could != canSubmit())
            emit canSubmitChanged();
    }
    setError({});
}

void AddDayForm::setDayType(const QString &dayType)
{
    if (dayType == m_dayType)
        return;
    m_dayType = dayType;
    emit dayTypeChanged();
}

QString AddDayForm::dateProblem() const
{
    static const QRegularExpression written(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (written.match(m_date).hasMatch() && !parseDateId(m_date).isValid())
        return NoSuchDateText;
    return {};
}

bool AddDayForm::canSubmit() const
{
    return !m_busy && (parseDateId(m_date).isValid() || !dateProblem().isEmpty());
}

Json AddDayForm::newDayRecord(const QString &dayType)
{
    return Json{
        {"inOffice", true},
        {"dayType", dayType.toStdString()},
        {"tasks", Json::array()},
        {"blockers", Json::array()},
        {"questions", Json::array()},
    };
}

void AddDayForm::submit()
{
    if (!canSubmit() || !m_writes || !parseDateId(m_date).isValid())
        return;
    // The date and type as they are now: edits made while the check runs do
    // not change what is written.
    const QString date = m_date;
    const QString dayType = m_dayType;
    const std::string id = date.toStdString();
    setBusy(true);
    m_writes->dbGet("days", id, this, [this, date, dayType, id](const Outcome &found) {
        if (!found.ok) {
            qCWarning(lcMorvanta) << "Failed to check day" << date << ':' << found.error.c_str();
            setBusy(false);
            return;
        }
        // A day only planned is added as any day without a record: the
        // added day takes the plan's place.
        if (!found.value.is_null() && !isPlannedRecord(found.value)) {
            setBusy(false);
            // A refusal for a date the person has since changed is stale.
            if (m_date == date)
                setError(DuplicateText);
            return;
        }
        m_writes->dbSet("days", id, newDayRecord(dayType), this, [this, date](const Outcome &written) {
            setBusy(false);
            if (!written.ok) {
                qCWarning(lcMorvanta) << "Failed to add day" << date << ':' << written.error.c_str();
                return;
            }
            emit added(date);
            if (m_router)
                m_router->replace(QStringLiteral("/history/") + date);
        });
    });
}

void AddDayForm::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}

void AddDayForm::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit canSubmitChanged();
}

} // namespace morvanta
