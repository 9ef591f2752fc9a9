#pragma once

#include "UseHolidays.h"
#include "UsePolicy.h"
#include "ui/records/Attendance.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>

namespace morvanta {

// The holiday list and the policy a figures model is handed from QML, and
// the attendance rules taken from them: `changed` runs whenever either is
// set to another object or changes its content, and rules() is then what
// the model counts with.
class RulesSource {
public:
    RulesSource(QObject *owner, std::function<void()> changed);
    ~RulesSource();
    RulesSource(const RulesSource &) = delete;
    RulesSource &operator=(const RulesSource &) = delete;

    UseHolidays *holidays() const { return m_holidays; }
    // False when it is the list followed already (nothing happens then).
    bool setHolidays(UseHolidays *holidays);
    UsePolicy *policy() const { return m_policy; }
    bool setPolicy(UsePolicy *policy);

    // The rules as the two hold them now; the specified ones without them.
    AttendanceRules rules() const;

private:
    QObject *m_owner;
    std::function<void()> m_changed;
    QPointer<UseHolidays> m_holidays;
    QPointer<UsePolicy> m_policy;
    QMetaObject::Connection m_holidaysFollowed;
    QMetaObject::Connection m_policyFollowed;
};

} // namespace morvanta
