#include "CatchUp.h"

#include "DayChange.h"

#include "ui/catalog/UseHolidays.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/JsCallback.h"
#include "ui/frame/Log.h"
#include "ui/frame/UnsavedWrites.h"
#include "ui/records/DayClock.h"
#include "ui/records/DayFormat.h"
#include "ui/records/DayRecord.h"
#include "ui/records/UseDays.h"

#include <QPointer>

#include <algorithm>
#include <memory>

namespace morvanta {

namespace {

// What the notices of one program share, as a child of its unsaved-changes
// log: whether the person dismissed the notice in this run, and the
// notices to tell when a check asks for the days again.
class CatchUpMemory : public QObject {
public:
    explicit CatchUpMemory(UnsavedWrites &writes) : QObject(&writes) {}

    static CatchUpMemory &of(UnsavedWrites &writes)
    {
        for (QObject *child : writes.children()) {
            if (auto *memory = dynamic_cast<CatchUpMemory *>(child))
                return *memory;
        }
        return *new CatchUpMemory(writes);
    }

    void add(CatchUp *notice)
    {
        std::erase_if(notices, [](const QPointer<CatchUp> &held) { return held.isNull(); });
        notices.push_back(notice);
    }

    bool dismissed = false;
    std::vector<QPointer<CatchUp>> notices;
};

bool isWeekday(const QDate &date)
{
    return date.dayOfWeek() <= 5;
}

} // namespace

std::vector<QDate> missingWorkingDays(const QStringList &recordedIds, const HolidayMap &holidays,
                                      const QDate &today, int daysBack)
{
    // The last recorded day before today.
    QDate last;
    for (const QString &id : recordedIds) {
        const QDate day = parseDateId(id);
        if (day.isValid() && day < today && (!last.isValid() || day > last))
            last = day;
    }
    if (!last.isValid())
        return {};
    const QDate from = std::max(last.addDays(1), today.addDays(-daysBack));
    std::vector<QDate> missing;
    for (QDate day = from; day < today; day = day.addDays(1)) {
        if (isWeekday(day) && holidays.find(dateIdOf(day)) == holidays.end())
            missing.push_back(day);
    }
    return missing;
}

QString missingDaysText(const std::vector<QDate> &days, const QDate &today)
{
    if (days.empty())
        return {};
    // Weekday names alone are unambiguous while every day lies in the six
    // days before today.
    const bool thisWeek = days.front().daysTo(today) < 7;
    QStringList names;
    for (const QDate &day : days)
        names << formatDateSkeleton(day, thisWeek ? "EEEE" : "EEEEMMMMd");
    const int count = static_cast<int>(days.size());
    const QString list = names.join(QStringLiteral(", "));
    if (count == 1)
        return QStringLiteral("1 working day has no record: %1").arg(list);
    return QStringLiteral("%1 working days have no record: %2").arg(count).arg(list);
}

CatchUp::CatchUp(QObject *parent) : QObject(parent)
{
    connect(&DayClock::instance(), &DayClock::todayChanged, this, &CatchUp::update);
}

CatchUp::CatchUp(UnsavedWrites &writes, QObject *parent) : CatchUp(parent)
{
    m_writes = &writes;
    CatchUpMemory::of(writes).add(this);
}

void CatchUp::classBegin()
{
    if (AppContext *app = AppContext::ofObject(this); app && !m_writes) {
        m_writes = &app->writes();
        CatchUpMemory::of(*m_writes).add(this);
    }
}

void CatchUp::setDayList(UseDays *dayList)
{
    if (dayList == m_dayList)
        return;
    disconnect(m_dayWatch);
    disconnect(m_dayLoadWatch);
    m_dayList = dayList;
    if (dayList) {
        m_dayWatch = connect(dayList, &UseDays::daysChanged, this, &CatchUp::update);
        m_dayLoadWatch = connect(dayList, &UseDays::loadingChanged, this, &CatchUp::update);
    }
    emit dayListChanged();
    update();
}

void CatchUp::setHolidays(UseHolidays *holidays)
{
    if (holidays == m_holidays)
        return;
    disconnect(m_holidayWatch);
    disconnect(m_holidayLoadWatch);
    m_holidays = holidays;
    if (holidays) {
        m_holidayWatch = connect(holidays, &UseHolidays::holidaysChanged, this, &CatchUp::update);
        m_holidayLoadWatch = connect(holidays, &UseHolidays::loadingChanged, this, &CatchUp::update);
    }
    emit holidaysChanged();
    update();
}

QVariantList CatchUp::days() const
{
    const QDate today = DayClock::instance().todayDate();
    const bool thisWeek = !m_missing.empty() && m_missing.front().daysTo(today) < 7;
    QVariantList rows;
    for (const QDate &day : m_missing) {
        rows << QVariantMap{
            {QStringLiteral("dateId"), dateIdOf(day)},
            {QStringLiteral("label"), formatDateSkeleton(day, thisWeek ? "EEEE" : "EEEEMMMMd")},
        };
    }
    return rows;
}

QString CatchUp::text() const
{
    return missingDaysText(m_missing, DayClock::instance().todayDate());
}

bool CatchUp::shown() const
{
    return !m_missing.empty() && !(m_writes && CatchUpMemory::of(*m_writes).dismissed);
}

void CatchUp::update()
{
    const bool wasShown = shown();
    std::vector<QDate> missing;
    if (m_dayList && m_holidays && !m_dayList->loading() && !m_holidays->loading()) {
        // Only the last recorded day before today counts: the list runs
        // newest first, so it is the first one before today.
        const QDate today = DayClock::instance().todayDate();
        const QString todayId = dateIdOf(today);
        QStringList recorded(m_written.begin(), m_written.end());
        for (const DaySummary &day : m_dayList->summaries()) {
            if (!day.planned && day.id < todayId && parseDateId(day.id).isValid()) {
                recorded << day.id;
                break;
            }
        }
        missing = missingWorkingDays(recorded, m_holidays->holidayMap(), today);
        missing.erase(std::remove_if(missing.begin(), missing.end(),
                                     [this](const QDate &day) { return m_written.contains(dateIdOf(day)); }),
                      missing.end());
    }
    if (missing != m_missing) {
        m_missing = std::move(missing);
        emit daysChanged();
    }
    if (wasShown != shown())
        emit shownChanged();
}

void CatchUp::dismiss()
{
    if (!m_writes)
        return;
    CatchUpMemory &memory = CatchUpMemory::of(*m_writes);
    memory.dismissed = true;
    const std::vector<QPointer<CatchUp>> notices = memory.notices;
    for (const QPointer<CatchUp> &notice : notices) {
        if (notice)
            emit notice->shownChanged();
    }
}

void CatchUp::recheck()
{
    if (m_writes)
        check(*m_writes);
}

void CatchUp::check(UnsavedWrites &writes)
{
    DayClock::instance().check();
    CatchUpMemory &memory = CatchUpMemory::of(writes);
    memory.dismissed = false;
    const std::vector<QPointer<CatchUp>> notices = memory.notices;
    for (const QPointer<CatchUp> &notice : notices) {
        if (!notice)
            continue;
        notice->update();
        emit notice->shownChanged();
    }
}

void CatchUp::save(const QVariantList &entries, const QJSValue &done)
{
    save(entries, jsCallback<bool>(done, "CatchUp.save"));
}

void CatchUp::save(const QVariantList &entries, std::function<void(bool)> done)
{
    if (!m_writes || m_saving) {
        if (done)
            done(false);
        return;
    }
    struct Round {
        int waiting = 0;
        bool ok = true;
        std::function<void(bool)> done;
    };
    auto round = std::make_shared<Round>();
    round->done = std::move(done);
    setSaving(true);
    for (const QVariant &value : entries) {
        const QVariantMap entry = value.toMap();
        const QString id = entry.value(QStringLiteral("dateId")).toString();
        const QString type = entry.value(QStringLiteral("dayType"), QStringLiteral("work")).toString();
        if (!parseDateId(id).isValid() || !isDayTypeKey(type))
            continue;
        // An absence is an office day, as a day record has it.
        const bool inOffice = type != QLatin1String("work") || entry.value(QStringLiteral("inOffice")).toBool();
        // Planned ahead is no longer true of a day recorded.
        const DayChange change = DayChange::fields(
            Json{{"inOffice", inOffice}, {"dayType", type.toStdString()}, {"planned", nullptr}});
        const Json fresh = DayRecord::newDay(id).stored();
        DayRecord shown = DayRecord::newDay(id);
        change.apply(shown);
        ++round->waiting;
        m_written.insert(id);
        m_writes->dbUpdate(
            daysSchema, id.toStdString(), change.onDisk(id, fresh), shown.stored(), this,
            [this, id, round](const Outcome &outcome) {
                if (!outcome.ok) {
                    qCWarning(lcMorvanta) << "Failed to record day" << id << ":" << outcome.error.c_str();
                    round->ok = false;
                }
                if (--round->waiting == 0) {
                    setSaving(false);
                    if (round->done)
                        round->done(round->ok);
                }
            },
            change.toJson());
    }
    update();
    if (round->waiting == 0) {
        setSaving(false);
        if (round->done)
            round->done(true);
    }
}

void CatchUp::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    emit savingChanged();
}

} // namespace morvanta
