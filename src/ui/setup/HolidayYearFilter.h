#pragma once

#include <QPointer>
#include <QSortFilterProxyModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

// The holidays of one year, in date order, for the Settings screen's list:
// a proxy of a holiday list (UseHolidays: roles `dateId` and `year`) that
// keeps the rows whose `year` is `year`, sorted by their Date id whatever
// order the source lists them in.
//
//   HolidayYearFilter { id: shown; holidays: useHolidays; year: "2025" }
//   Repeater { model: shown; HolidayRow {} }     rows with the source's roles
//   shown.count
class HolidayYearFilter : public QSortFilterProxyModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *holidays READ holidays WRITE setHolidays NOTIFY holidaysChanged)
    Q_PROPERTY(QString year READ year WRITE setYear NOTIFY yearChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    explicit HolidayYearFilter(QObject *parent = nullptr);

    QAbstractItemModel *holidays() const { return m_holidays; }
    void setHolidays(QAbstractItemModel *holidays);
    QString year() const { return m_year; }
    void setYear(const QString &year);
    int count() const { return rowCount(); }

signals:
    void holidaysChanged();
    void yearChanged();
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    // The source's roles by name, looked up when the source is set.
    void findRoles();

    QPointer<QAbstractItemModel> m_holidays;
    QString m_year;
    int m_dateRole = -1;
    int m_yearRole = -1;
};

} // namespace morvanta
