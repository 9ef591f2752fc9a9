#include "UseHolidays.h"
#include "ui/records/DayClock.h"

#include "host/OnPoolThread.h"
#include "ui/frame/FieldsChange.h"
#include "ui/frame/JsCallback.h"
#include "ui/frame/Log.h"
#include "ui/frame/UnsavedWrites.h"
#include "ui/records/DayFormat.h"
#include "ui/records/DayRecord.h"
#include "ui/records/UseDays.h"

#include <QFutureWatcher>

#include <algorithm>
#include <memory>

namespace morvanta {

namespace {

QString holidayName(const QString &name)
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? unnamedHolidayName() : trimmed;
}

QString dateLabel(const QString &dateId)
{
    return formatDateSkeleton(parseDateId(dateId), "EEEMMMd");
}

} // namespace

UseHolidays::UseHolidays(QObject *parent) : RecordCatalog(holidaysSchema, {"name"}, parent)
{
    connect(this, &RecordCatalog::recordsChanged, this, &UseHolidays::takeRecords);
}

UseHolidays::UseHolidays(UnsavedWrites &writes, QObject *parent)
    : RecordCatalog(writes, holidaysSchema, {"name"}, parent)
{
    connect(this, &RecordCatalog::recordsChanged, this, &UseHolidays::takeRecords);
    start();
}

void UseHolidays::takeRecords()
{
    Json listing = Json::array();
    for (const Json &record : records())
        listing.push_back(record);
    m_holidays = holidaysFromListing(listing);
    m_names.clear();
    for (const auto &[dateId, name] : m_holidays)
        m_names.insert(dateId, name);
    emit holidaysChanged();
}

QVariant UseHolidays::data(const QModelIndex &index, int role) const
{
    if (role < DateIdRole)
        return RecordCatalog::data(index, role);
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const QString id = recordId(records()[static_cast<std::size_t>(index.row())]);
    switch (role) {
    case DateIdRole:
        return id;
    case YearRole:
        return id.left(4);
    case DateLabelRole:
        return dateLabel(id);
    default:
        return {};
    }
}

QHash<int, QByteArray> UseHolidays::roleNames() const
{
    QHash<int, QByteArray> names = RecordCatalog::roleNames();
    names.insert(DateIdRole, "dateId");
    names.insert(YearRole, "year");
    names.insert(DateLabelRole, "dateLabel");
    return names;
}

bool UseHolidays::shows(const Json &record) const
{
    return parseDateId(recordId(record)).isValid();
}

bool UseHolidays::before(const Json &a, const Json &b) const
{
    return recordId(a) < recordId(b);
}

QStringList UseHolidays::years() const
{
    QStringList out;
    for (const auto &[dateId, name] : m_holidays) {
        const QString year = dateId.left(4);
        if (out.isEmpty() || out.last() != year)
            out << year;
    }
    return out;
}

void UseHolidays::setDayList(UseDays *dayList)
{
    if (dayList == m_dayList)
        return;
    disconnect(m_followed);
    m_dayList = dayList;
    if (dayList)
        m_followed = connect(dayList, &UseDays::daysChanged, this, &UseHolidays::importYearsChanged);
    emit dayListChanged();
    emit importYearsChanged();
}

QList<int> UseHolidays::importYears() const
{
    if (m_yearsSet) {
        QList<int> years;
        for (int year = m_firstYear; year <= m_lastYear; ++year)
            years << year;
        return years;
    }
    int first = DayClock::now().date().year();
    int last = first;
    if (m_dayList) {
        for (const DaySummary &day : m_dayList->summaries()) {
            const QDate date = parseDateId(day.id.left(10));
            if (!date.isValid())
                continue;
            first = std::min(first, date.year());
            last = std::max(last, date.year());
        }
    }
    QList<int> years;
    for (int year = first; year <= last; ++year)
        years << year;
    return years;
}

void UseHolidays::setImportYears(int firstYear, int lastYear)
{
    m_yearsSet = true;
    m_firstYear = firstYear;
    m_lastYear = lastYear;
    emit importYearsChanged();
}

bool UseHolidays::isHoliday(const QString &dateId) const
{
    return m_holidays.contains(dateId);
}

QString UseHolidays::nameOf(const QString &dateId) const
{
    const auto it = m_holidays.find(dateId);
    return it == m_holidays.end() ? QString() : it->second;
}

void UseHolidays::add(const QString &dateId, const QString &name, const QJSValue &done)
{
    add(dateId, name, jsCallback<bool>(done, "UseHolidays.add"));
}

void UseHolidays::add(const QString &dateId, const QString &name, Done done)
{
    if (!writes() || !parseDateId(dateId).isValid()) {
        if (done)
            done(false);
        return;
    }
    const QString text = holidayName(name);
    const Json shown = holidayRecord(text);
    // Only the name is set, so fields another version keeps on the record
    // stay as they are.
    updateAndList(dateId, fieldsChange(Json{{"name", text.toStdString()}}, {}, true), QString(), shown,
                  std::move(done));
}

void UseHolidays::remove(const QString &dateId, const QJSValue &done)
{
    remove(dateId, jsCallback<bool>(done, "UseHolidays.remove"));
}

void UseHolidays::remove(const QString &dateId, Done done)
{
    if (!writes() || !parseDateId(dateId).isValid()) {
        if (done)
            done(false);
        return;
    }
    writes()->dbDelete(schema(), dateId.toStdString(), this, [this, done = std::move(done)](const Outcome &outcome) {
        if (!outcome.ok)
            logFailure("delete from", outcome);
        list([done, ok = outcome.ok]() {
            if (done)
                done(ok);
        });
    });
}

QVariantList UseHolidays::preview() const
{
    QVariantList rows;
    for (const PreviewRow &row : m_preview) {
        const QString dateId = dateIdOf(row.holiday.date);
        rows << QVariantMap{{QStringLiteral("dateId"), dateId},
                            {QStringLiteral("name"), row.holiday.name},
                            {QStringLiteral("dateLabel"), dateLabel(dateId)},
                            {QStringLiteral("duplicate"), row.duplicate}};
    }
    return rows;
}

int UseHolidays::previewNewCount() const
{
    return static_cast<int>(std::count_if(m_preview.begin(), m_preview.end(),
                                          [](const PreviewRow &row) { return !row.duplicate; }));
}

void UseHolidays::importPreview(const QString &path)
{
    const QList<int> years = importYears();
    const int first = years.isEmpty() ? DayClock::now().date().year() : years.first();
    const int last = years.isEmpty() ? first : years.last();
    const quint64 serial = ++m_previewSerial;
    m_previewing = true;
    m_preview.clear();
    m_message.clear();
    m_failed = false;
    emit previewChanged();

    auto *watcher = new QFutureWatcher<HolidayCalendarRead>(this);
    connect(watcher, &QFutureWatcher<HolidayCalendarRead>::finished, this, [this, watcher, serial] {
        watcher->deleteLater();
        // A later preview or a cleared one has taken its place.
        if (serial != m_previewSerial)
            return;
        HolidayCalendarRead read = watcher->result();
        // The duplicates are known against the listed holidays: wait for
        // the first listing.
        whenLoaded([this, serial, read = std::move(read)]() mutable {
            if (serial == m_previewSerial)
                showPreview(std::move(read));
        });
    });
    watcher->setFuture(onPoolThread([path, first, last] { return readHolidayCalendarFile(path, first, last); }));
}

void UseHolidays::showPreview(HolidayCalendarRead read)
{
    m_previewing = false;
    m_preview.clear();
    m_failed = !read.ok();
    m_note = read.note;
    if (m_failed) {
        m_message = read.error;
    } else {
        for (CalendarHoliday &holiday : read.holidays)
            m_preview.push_back(PreviewRow{std::move(holiday), false});
        markDuplicates();
    }
    emit previewChanged();
}

void UseHolidays::markDuplicates()
{
    for (PreviewRow &row : m_preview)
        row.duplicate = isHoliday(dateIdOf(row.holiday.date));
    const int fresh = previewNewCount();
    const int already = static_cast<int>(m_preview.size()) - fresh;
    if (m_preview.empty()) {
        m_message = QStringLiteral("The file has no all-day events to add as holidays.");
    } else {
        m_message = fresh == 1 ? QStringLiteral("1 new holiday") : QStringLiteral("%1 new holidays").arg(fresh);
        if (already > 0)
            m_message += QStringLiteral(", %1 already there").arg(already);
        m_message += QLatin1Char('.');
    }
    if (!m_note.isEmpty())
        m_message += QLatin1Char(' ') + m_note;
}

void UseHolidays::importApply(const QJSValue &done)
{
    const QJSValue function = done;
    std::function<void(bool, int)> finish;
    if (function.isCallable()) {
        finish = [function](bool ok, int added) {
            const QJSValue result = QJSValue(function).call({QJSValue(ok), QJSValue(added)});
            if (result.isError())
                qCWarning(lcMorvanta) << "UseHolidays.importApply: callback failed:" << result.toString();
        };
    }
    importApply(std::move(finish));
}

void UseHolidays::importApply(std::function<void(bool ok, int added)> done)
{
    std::vector<CalendarHoliday> fresh;
    for (const PreviewRow &row : m_preview) {
        if (!row.duplicate && !isHoliday(dateIdOf(row.holiday.date)))
            fresh.push_back(row.holiday);
    }
    if (!writes() || fresh.empty()) {
        if (done)
            done(writes() != nullptr, 0);
        return;
    }
    struct Progress {
        int remaining = 0;
        int added = 0;
        bool ok = true;
    };
    auto progress = std::make_shared<Progress>();
    progress->remaining = static_cast<int>(fresh.size());
    auto finish = std::make_shared<std::function<void(bool, int)>>(std::move(done));
    for (const CalendarHoliday &holiday : fresh) {
        const QString dateId = dateIdOf(holiday.date);
        const Json data = holidayRecord(holiday.name);
        // Never over a holiday another computer stored meanwhile.
        const RecordChangeFn change = [data](const Json &current) {
            return current.is_null() ? RecordChange::write(data) : RecordChange::keep();
        };
        writes()->dbUpdate(schema(), dateId.toStdString(), change, data, this,
                           [this, progress, finish](const Outcome &outcome) {
                               if (!outcome.ok) {
                                   progress->ok = false;
                                   logFailure("add to", outcome);
                               } else if (outcome.value.is_object() && outcome.value.value("written", false)) {
                                   ++progress->added;
                               }
                               if (--progress->remaining > 0)
                                   return;
                               list([this, progress, finish]() {
                                   m_message = progress->added == 1
                                                   ? QStringLiteral("Added 1 holiday.")
                                                   : QStringLiteral("Added %1 holidays.").arg(progress->added);
                                   m_failed = !progress->ok;
                                   if (!progress->ok)
                                       m_message += QStringLiteral(" Some could not be saved.");
                                   markDuplicatesKeepMessage();
                                   if (*finish)
                                       (*finish)(progress->ok, progress->added);
                               });
                           });
    }
}

void UseHolidays::markDuplicatesKeepMessage()
{
    for (PreviewRow &row : m_preview)
        row.duplicate = isHoliday(dateIdOf(row.holiday.date));
    emit previewChanged();
}

void UseHolidays::clearPreview()
{
    ++m_previewSerial;
    m_previewing = false;
    m_preview.clear();
    m_note.clear();
    m_message.clear();
    m_failed = false;
    emit previewChanged();
}

} // namespace morvanta
