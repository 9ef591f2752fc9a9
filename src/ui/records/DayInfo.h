#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

// What QML needs of the day record before any day is loaded, as the
// singleton `DayInfo` of `import Morvanta`:
//   DayInfo.todayDateId()      today's Date id, from the program's clock at the
//                              moment of the call (DayClock.today follows it)
//   DayInfo.isDateId(text)     true for a Date id of a real calendar day
//   DayInfo.shiftedDateId(id, days, months)
//                              the Date id `days` days and `months` months on
//                              (the day kept, or the month's last when it has
//                              fewer); "" for an id that is not a date
//   DayInfo.dayTypes           [{key: "work", text: "Work"}, ...], in the order offered
//   DayInfo.dayTypeText(key)   the text shown for a day-type key ("" for none)
class DayInfo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList dayTypes READ dayTypes CONSTANT)
public:
    explicit DayInfo(QObject *parent = nullptr);

    QVariantList dayTypes() const;
    Q_INVOKABLE QString todayDateId() const;
    Q_INVOKABLE bool isDateId(const QString &text) const;
    Q_INVOKABLE QString shiftedDateId(const QString &dateId, int days, int months) const;
    Q_INVOKABLE QString dayTypeText(const QString &key) const;
};

} // namespace morvanta
