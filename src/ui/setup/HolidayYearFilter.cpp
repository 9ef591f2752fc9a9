#include "HolidayYearFilter.h"

namespace morvanta {

HolidayYearFilter::HolidayYearFilter(QObject *parent) : QSortFilterProxyModel(parent)
{
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(this, signal, this, &HolidayYearFilter::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &HolidayYearFilter::countChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &HolidayYearFilter::countChanged);
}

void HolidayYearFilter::setHolidays(QAbstractItemModel *holidays)
{
    if (m_holidays == holidays)
        return;
    m_holidays = holidays;
    setSourceModel(holidays);
    findRoles();
    setDynamicSortFilter(true);
    sort(0);
    emit holidaysChanged();
    emit countChanged();
}

void HolidayYearFilter::setYear(const QString &year)
{
    if (m_year == year)
        return;
    m_year = year;
    invalidateFilter();
    emit yearChanged();
    emit countChanged();
}

void HolidayYearFilter::findRoles()
{
    m_dateRole = -1;
    m_yearRole = -1;
    if (!m_holidays)
        return;
    const QHash<int, QByteArray> roles = m_holidays->roleNames();
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        if (it.value() == "dateId")
            m_dateRole = it.key();
        else if (it.value() == "year")
            m_yearRole = it.key();
    }
}

bool HolidayYearFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!m_holidays || m_yearRole < 0)
        return false;
    return m_holidays->index(sourceRow, 0, sourceParent).data(m_yearRole).toString() == m_year;
}

bool HolidayYearFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Date ids sort as text in date order.
    return left.data(m_dateRole).toString() < right.data(m_dateRole).toString();
}

} // namespace morvanta
