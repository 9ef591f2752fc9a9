#include "CarryOver.h"

#include "UseDay.h"

#include "ui/catalog/UseHolidays.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/JsCallback.h"
#include "ui/frame/Log.h"
#include "ui/frame/UnsavedWrites.h"
#include "ui/records/DayFormat.h"
#include "ui/records/UseDays.h"

namespace morvanta {

namespace {

constexpr DayList kLists[] = {DayList::Tasks, DayList::Blockers, DayList::Questions};

// The days whose offer was dismissed or taken, until the program starts again.
QSet<QString> &settledDays()
{
    static QSet<QString> days;
    return days;
}

bool isOpen(DayList list, const Json &item)
{
    if (!item.is_object())
        return false;
    const auto id = item.find("id");
    if (id == item.end() || !id->is_string() || id->get_ref<const std::string &>().empty())
        return false;
    if (list != DayList::Tasks)
        return true;
    const auto completed = item.find("completed");
    return completed == item.end() || !completed->is_boolean() || !completed->get<bool>();
}

QString textOf(const Json &item, const char *key)
{
    const auto it = item.find(key);
    return it != item.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

} // namespace

bool isFreshDay(const DayRecord &record)
{
    for (DayList list : kLists)
        if (!record.items(list).empty())
            return false;
    return !record.notes().has_value() && record.dayType() == QLatin1String("work");
}

std::optional<QString> carrySourceDay(const QString &today, const std::vector<DaySummary> &days,
                                      const HolidayMap &holidays)
{
    const QDate day = parseDateId(today);
    if (!day.isValid())
        return std::nullopt;
    std::optional<QString> best;
    for (const DaySummary &summary : days) {
        // Date ids compare as their dates do.
        if (summary.id >= today || (best && summary.id <= *best))
            continue;
        const QDate date = parseDateId(summary.id);
        if (!date.isValid() || date.dayOfWeek() > 5 || holidays.count(summary.id) || summary.isAbsence() ||
            summary.planned)
            continue;
        const bool holdsSomething =
            summary.taskCount + summary.blockerCount + summary.questionCount > 0 || summary.hasNotes;
        if (!holdsSomething)
            continue;
        best = summary.id;
    }
    return best;
}

Json openItems(const Json &stored)
{
    Json open = Json::object();
    if (!stored.is_object())
        return open;
    for (DayList list : kLists) {
        const auto items = stored.find(dayListKey(list));
        if (items == stored.end() || !items->is_array())
            continue;
        for (const Json &item : *items)
            if (isOpen(list, item))
                open[dayListKey(list)].push_back(item);
    }
    return open;
}

Json carriedCopies(const Json &items, const DayRecord::IdMaker &makeId)
{
    Json copies = Json::object();
    if (!items.is_object())
        return copies;
    for (DayList list : kLists) {
        const auto it = items.find(dayListKey(list));
        if (it == items.end() || !it->is_array())
            continue;
        for (const Json &item : *it) {
            if (!item.is_object())
                continue;
            Json copy = item;
            copy["id"] = makeId().toStdString();
            if (list == DayList::Tasks)
                copy["completed"] = false;
            copies[dayListKey(list)].push_back(std::move(copy));
        }
    }
    return copies;
}

QString carryOfferText(int tasks, int others, const QString &fromDateId, const QString &today)
{
    const QDate from = parseDateId(fromDateId);
    const QDate now = parseDateId(today);
    QString day;
    if (from.isValid() && now.isValid() && from.daysTo(now) >= 1 && from.daysTo(now) <= 6)
        day = formatDateSkeleton(from, "EEEE");
    else if (from.isValid() && now.isValid() && from.year() == now.year())
        day = formatDateSkeleton(from, "EEEEMMMMd");
    else
        day = formatDateSkeleton(from, "yMMMMEEEEd");
    const int count = tasks + others;
    if (others == 0)
        return count == 1 ? QStringLiteral("Carry over 1 open task from %1").arg(day)
                          : QStringLiteral("Carry over %1 open tasks from %2").arg(count).arg(day);
    return count == 1 ? QStringLiteral("Carry over 1 open item from %1").arg(day)
                      : QStringLiteral("Carry over %1 open items from %2").arg(count).arg(day);
}

// ---- the offer --------------------------------------------------------------

CarryOver::CarryOver(QObject *parent) : QObject(parent) {}

CarryOver::CarryOver(UnsavedWrites &writes, QObject *parent) : QObject(parent), m_writes(&writes), m_complete(true) {}

void CarryOver::classBegin()
{
    AppContext *app = AppContext::ofObject(this);
    if (!app) {
        qCWarning(lcMorvanta) << "CarryOver: no application context, nothing can be carried over";
        return;
    }
    m_writes = &app->writes();
}

void CarryOver::componentComplete()
{
    m_complete = true;
    update();
}

void CarryOver::setDay(UseDay *day)
{
    if (day == m_day)
        return;
    m_day = day;
    for (const auto &link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    if (m_day) {
        m_links << connect(m_day, &UseDay::dayChanged, this, &CarryOver::update);
        m_links << connect(m_day, &UseDay::dateIdChanged, this, &CarryOver::update);
    }
    if (m_dayList) {
        m_links << connect(m_dayList, &UseDays::daysChanged, this, &CarryOver::update);
        m_links << connect(m_dayList, &UseDays::loadingChanged, this, &CarryOver::update);
    }
    if (m_holidays) {
        m_links << connect(m_holidays, &UseHolidays::holidaysChanged, this, &CarryOver::update);
        m_links << connect(m_holidays, &UseHolidays::loadingChanged, this, &CarryOver::update);
    }
    emit inputsChanged();
    update();
}

void CarryOver::setDayList(UseDays *dayList)
{
    if (dayList == m_dayList)
        return;
    m_dayList = dayList;
    // Connects everything again, the day list included.
    UseDay *day = m_day;
    m_day = nullptr;
    setDay(day);
}

void CarryOver::setHolidays(UseHolidays *holidays)
{
    if (holidays == m_holidays)
        return;
    m_holidays = holidays;
    UseDay *day = m_day;
    m_day = nullptr;
    setDay(day);
}

void CarryOver::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit inputsChanged();
    update();
}

QVariantList CarryOver::items() const
{
    QVariantList rows;
    for (const auto &[list, item] : m_items) {
        QVariantMap row;
        row.insert(QStringLiteral("key"), QString::fromStdString(list) + QLatin1Char('/') + textOf(item, "id"));
        row.insert(QStringLiteral("list"), QString::fromStdString(list));
        row.insert(QStringLiteral("title"), textOf(item, "title"));
        row.insert(QStringLiteral("ticket"), textOf(item, "ticket"));
        QStringList labels;
        if (const auto it = item.find("labels"); it != item.end() && it->is_array())
            for (const Json &label : *it)
                if (label.is_string())
                    labels << QString::fromStdString(label.get<std::string>());
        row.insert(QStringLiteral("labels"), labels);
        rows << row;
    }
    return rows;
}

void CarryOver::clear()
{
    ++m_serial;
    if (m_items.empty() && m_source.isEmpty())
        return;
    m_items.clear();
    m_source.clear();
    m_text.clear();
    emit offerChanged();
}

void CarryOver::update()
{
    if (!m_complete)
        return;
    const bool inputsReady = m_enabled && m_writes && m_day && m_day->record() && m_dayList &&
                             !m_dayList->loading() && (!m_holidays || !m_holidays->loading());
    if (!inputsReady) {
        clear();
        return;
    }
    const DayRecord &record = *m_day->record();
    const QString today = record.id();
    if (settledDays().contains(today) || !isFreshDay(record)) {
        clear();
        return;
    }
    static const HolidayMap noHolidays;
    const std::optional<QString> source =
        carrySourceDay(today, m_dayList->summaries(), m_holidays ? m_holidays->holidayMap() : noHolidays);
    if (!source) {
        clear();
        return;
    }
    // The source day's record as it is now (what is unsaved of it included);
    // the offer shown meanwhile stays until the answer replaces it.
    const quint64 serial = ++m_serial;
    m_writes->dbGet(daysSchema, source->toStdString(), this, [this, serial, source = *source](const Outcome &outcome) {
        if (serial != m_serial)
            return;
        if (!outcome.ok) {
            qCWarning(lcMorvanta) << "Nothing to carry over: failed to read day" << source
                                  << QString::fromStdString(outcome.error);
            clear();
            return;
        }
        take(source, openItems(outcome.value));
    });
}

void CarryOver::take(const QString &source, const Json &items)
{
    std::vector<std::pair<std::string, Json>> next;
    int tasks = 0;
    for (DayList list : kLists) {
        const auto it = items.find(dayListKey(list));
        if (it == items.end())
            continue;
        for (const Json &item : *it) {
            next.emplace_back(dayListKey(list), item);
            if (list == DayList::Tasks)
                ++tasks;
        }
    }
    if (next.empty()) {
        clear();
        return;
    }
    const QString text = carryOfferText(tasks, static_cast<int>(next.size()) - tasks, source, m_day->dateId());
    if (next == m_items && source == m_source && text == m_text)
        return;
    m_items = std::move(next);
    m_source = source;
    m_text = text;
    emit offerChanged();
}

void CarryOver::carry(const QStringList &keys, const QJSValue &done)
{
    const auto answer = jsCallback<bool>(done, "CarryOver");
    Json chosen = Json::object();
    for (const auto &[list, item] : m_items)
        if (keys.contains(QString::fromStdString(list) + QLatin1Char('/') + textOf(item, "id")))
            chosen[list].push_back(item);
    if (!m_day || !m_day->record() || chosen.empty()) {
        if (answer)
            QMetaObject::invokeMethod(this, [answer] { answer(false); }, Qt::QueuedConnection);
        return;
    }
    const QString source = m_source;
    settledDays().insert(m_day->dateId());
    clear();
    m_day->carryOver(source, chosen, answer);
}

void CarryOver::dismiss()
{
    if (m_day && !m_day->dateId().isEmpty())
        settledDays().insert(m_day->dateId());
    clear();
}

} // namespace morvanta
