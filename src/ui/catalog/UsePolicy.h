#pragma once

#include "ui/records/AttendancePolicy.h"

#include <QJSValue>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace morvanta {

class UnsavedWrites;

// The attendance policy (the record policy/attendance, AttendancePolicy.h)
// as the screens read and choose it. Read when made (in QML: when
// complete) and on refresh(); save() writes the choice through the log of
// unsaved changes.
class UsePolicy : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // "specified" or "workingDays".
    Q_PROPERTY(QString basis READ basis NOTIFY policyChanged)
    // 0 for no weekly target.
    Q_PROPERTY(int officeDaysPerWeek READ officeDaysPerWeek NOTIFY policyChanged)
    // Why the stored record is not followed ("" when it is, or there is
    // none): "The attendance policy record is damaged (…), so the targets
    // are counted as specified."
    Q_PROPERTY(QString problem READ problem NOTIFY policyChanged)
    // [{key: "specified", text: "As specified"}, {key: "workingDays", text: "Working days"}]
    Q_PROPERTY(QVariantList basisOptions READ basisOptions CONSTANT)
    Q_PROPERTY(int maxOfficeDaysPerWeek READ maxOfficeDaysPerWeekValue CONSTANT)
public:
    using Done = std::function<void(bool ok)>;

    explicit UsePolicy(QObject *parent = nullptr);
    explicit UsePolicy(UnsavedWrites &writes, QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override { start(); }
    void start();

    bool loading() const { return m_loading; }
    const AttendancePolicy &policy() const { return m_policy; }
    QString basis() const { return basisKey(m_policy.basis); }
    int officeDaysPerWeek() const { return m_policy.officeDaysPerWeek; }
    QString problem() const { return m_policy.problem; }
    QVariantList basisOptions() const;
    int maxOfficeDaysPerWeekValue() const { return maxOfficeDaysPerWeek; }

    Q_INVOKABLE void refresh();
    // Stores the choice; `done(ok)`: false for an unknown basis, a count
    // outside 0 to 7, or a failed write.
    Q_INVOKABLE void save(const QString &basis, int officeDaysPerWeek, const QJSValue &done = QJSValue());
    void save(AttendanceBasis basis, int officeDaysPerWeek, Done done);

signals:
    void loadingChanged();
    void policyChanged();

private:
    void read();
    void setPolicy(AttendancePolicy policy);

    UnsavedWrites *m_writes = nullptr;
    AttendancePolicy m_policy;
    // The last read failed (a file that does not parse).
    bool m_unreadable = false;
    bool m_loading = true;
    bool m_started = false;
};

} // namespace morvanta
