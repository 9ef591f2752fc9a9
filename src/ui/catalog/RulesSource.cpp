#include "RulesSource.h"

namespace morvanta {

RulesSource::RulesSource(QObject *owner, std::function<void()> changed)
    : m_owner(owner), m_changed(std::move(changed))
{
}

RulesSource::~RulesSource()
{
    QObject::disconnect(m_holidaysFollowed);
    QObject::disconnect(m_policyFollowed);
}

bool RulesSource::setHolidays(UseHolidays *holidays)
{
    if (holidays == m_holidays)
        return false;
    QObject::disconnect(m_holidaysFollowed);
    m_holidays = holidays;
    if (holidays)
        m_holidaysFollowed = QObject::connect(holidays, &UseHolidays::holidaysChanged, m_owner, [this] { m_changed(); });
    return true;
}

bool RulesSource::setPolicy(UsePolicy *policy)
{
    if (policy == m_policy)
        return false;
    QObject::disconnect(m_policyFollowed);
    m_policy = policy;
    if (policy)
        m_policyFollowed = QObject::connect(policy, &UsePolicy::policyChanged, m_owner, [this] { m_changed(); });
    return true;
}

AttendanceRules RulesSource::rules() const
{
    AttendanceRules rules;
    if (m_holidays)
        rules.holidays = m_holidays->holidayMap();
    if (m_policy)
        rules.policy = m_policy->policy();
    return rules;
}

} // namespace morvanta
