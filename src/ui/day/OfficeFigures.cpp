#include "OfficeFigures.h"

#include "DayFormat.h"
#include "DayRecord.h"
#include "ui/frame/Log.h"

#include <QMetaObject>
#include <QVariantMap>

namespace morvanta {

namespace {

QVariantMap line(const QString &name, const QString &value, const QString &tone = QString())
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("value"), value},
            {QStringLiteral("tone"), tone},
            {QStringLiteral("divider"), false}};
}

QVariantMap divider()
{
    return {{QStringLiteral("name"), QString()},
            {QStringLiteral("value"), QString()},
            {QStringLiteral("tone"), QString()},
            {QStringLiteral("divider"), true}};
}

// A due in amber while days are still due, in green once none is.
QVariantMap dueLine(const QString &name, int due)
{
    return line(name, QString::number(due), due > 0 ? QStringLiteral("due") : QStringLiteral("met"));
}

int field(const QVariantMap &figures, const char *name)
{
    return figures.value(QString::fromLatin1(name)).toInt();
}

// The calls into the statistics object, by name. Each answers false when
// the object does not answer the call.
bool monthStats(QObject *stats, const QVariantList &entries, const QString &monthId, QVariantMap &out)
{
    return QMetaObject::invokeMethod(stats, "computeMonthStats", Q_RETURN_ARG(QVariantMap, out),
                                     Q_ARG(QVariantList, entries), Q_ARG(QString, monthId));
}

bool targetFigures(QObject *stats, const QVariantMap &month, double days, double weekdays, QVariantMap &out)
{
    return QMetaObject::invokeMethod(stats, "computeTargets", Q_RETURN_ARG(QVariantMap, out),
                                     Q_ARG(QVariantMap, month), Q_ARG(double, days), Q_ARG(double, weekdays));
}

bool yearStats(QObject *stats, const QVariantList &entries, const QString &year, double days, double weekdays,
               QVariant &out)
{
    return QMetaObject::invokeMethod(stats, "computeYearStats", Q_RETURN_ARG(QVariant, out),
                                     Q_ARG(QVariantList, entries), Q_ARG(QString, year), Q_ARG(double, days),
                                     Q_ARG(double, weekdays));
}

bool percent(QObject *stats, double part, double whole, QString &out)
{
    return QMetaObject::invokeMethod(stats, "formatPercent", Q_RETURN_ARG(QString, out), Q_ARG(double, part),
                                     Q_ARG(double, whole));
}

} // namespace

OfficeFigures::OfficeFigures(QObject *parent) : QObject(parent) {}

void OfficeFigures::setStatistics(QObject *statistics)
{
    if (statistics == m_statistics)
        return;
    m_statistics = statistics;
    emit inputsChanged();
    update();
}

void OfficeFigures::setDays(const QVariantList &days)
{
    if (days == m_days)
        return;
    m_days = days;
    emit inputsChanged();
    update();
}

void OfficeFigures::setDateId(const QString &dateId)
{
    if (dateId == m_dateId)
        return;
    m_dateId = dateId;
    emit inputsChanged();
    update();
}

void OfficeFigures::setInOffice(bool inOffice)
{
    if (inOffice == m_inOffice)
        return;
    m_inOffice = inOffice;
    emit inputsChanged();
    update();
}

void OfficeFigures::setSettings(const QVariant &settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    emit inputsChanged();
    update();
}

double OfficeFigures::target(const char *key) const
{
    const QVariant value = m_settings.toMap().value(QString::fromLatin1(key));
    const int type = value.metaType().id();
    const bool number = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong
                        || type == QMetaType::UInt || type == QMetaType::ULongLong || type == QMetaType::Float;
    return number ? value.toDouble() : 0;
}

double OfficeFigures::daysTarget() const
{
    return target("inOfficeTargetDays");
}

double OfficeFigures::weekdaysTarget() const
{
    return target("inOfficeTargetWeekdays");
}

QVariantList OfficeFigures::officeEntries(const QVariantList &days, const QString &dateId, bool inOffice)
{
    QVariantList entries;
    for (const QVariant &day : days) {
        const QVariantMap summary = day.toMap();
        const QString id = summary.value(QStringLiteral("id")).toString();
        if (id == dateId)
            continue;
        entries << QVariantMap{{QStringLiteral("id"), id},
                               {QStringLiteral("inOffice"), summary.value(QStringLiteral("inOffice")).toBool()}};
    }
    entries << QVariantMap{{QStringLiteral("id"), dateId}, {QStringLiteral("inOffice"), inOffice}};
    return entries;
}

void OfficeFigures::update()
{
    QVariantList entries;
    QString title;
    QVariantList rows;
    if (const QDate date = parseDateId(m_dateId); date.isValid()) {
        entries = officeEntries(m_days, m_dateId, m_inOffice);
        title = QStringLiteral("In Office \u00B7 ") + formatMonthYear(date);
        rows = linesFor(entries);
    }
    if (entries == m_entries && title == m_title && rows == m_rows)
        return;
    m_entries = entries;
    m_title = title;
    m_rows = rows;
    emit figuresChanged();
}

QVariantList OfficeFigures::linesFor(const QVariantList &entries) const
{
    QObject *stats = m_statistics;
    if (!stats)
        return {};
    const double daysTarget = this->daysTarget();
    const double weekdaysTarget = this->weekdaysTarget();
    QVariantMap month;
    QVariantMap targets;
    QVariant yearValue;
    if (!monthStats(stats, entries, m_dateId.left(7), month)
        || !targetFigures(stats, month, daysTarget, weekdaysTarget, targets)
        || !yearStats(stats, entries, m_dateId.left(4), daysTarget, weekdaysTarget, yearValue)) {
        qCWarning(lcMorvanta) << "Office panel: the statistics object does not answer";
        return {};
    }
    // The shown day is among the entries, so its year always has figures.
    const QVariantMap year = yearValue.toMap();
    const auto share = [stats](int part, int whole) {
        QString text;
        percent(stats, part, whole, text);
        return text;
    };

    QVariantList out;
    out << line(QStringLiteral("Office days"),
                QStringLiteral("%1/%2").arg(field(month, "officeDays")).arg(field(month, "recordedDays")));
    if (daysTarget > 0) {
        out << line(QStringLiteral("% of days"), share(field(month, "officeDays"), field(month, "recordedDays")));
        out << line(QStringLiteral("Target days"), QString::number(field(targets, "targetDays")));
        out << dueLine(QStringLiteral("Days due"), field(targets, "daysDue"));
        out << line(QStringLiteral("YTD % of days"), share(field(year, "officeDays"), field(year, "recordedDays")));
        out << dueLine(QStringLiteral("YTD days due"), field(year, "daysDue"));
    }
    if (daysTarget > 0 && weekdaysTarget > 0)
        out << divider();
    if (weekdaysTarget > 0) {
        out << line(QStringLiteral("% of weekdays"),
                    share(field(month, "officeWeekdays"), field(month, "monthWeekdays")));
        out << line(QStringLiteral("Target weekdays"), QString::number(field(targets, "targetWeekdays")));
        out << dueLine(QStringLiteral("Weekdays due"), field(targets, "weekdaysDue"));
        out << line(QStringLiteral("YTD % of weekdays"),
                    share(field(year, "officeWeekdays"), field(year, "monthWeekdays")));
        out << dueLine(QStringLiteral("YTD weekdays due"), field(year, "weekdaysDue"));
    }
    return out;
}

} // namespace morvanta
