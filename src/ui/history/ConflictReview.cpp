#include "ConflictReview.h"

#include "ui/frame/AppContext.h"
#include "ui/frame/JsCallback.h"
#include "ui/frame/Log.h"
#include "ui/frame/RecentDeletion.h"
#include "ui/frame/SafetyCopies.h"
#include "ui/frame/UnsavedWrites.h"
#include "ui/records/BaseVersions.h"
#include "ui/records/DayFormat.h"
#include "ui/records/DayMerge.h"
#include "ui/records/DayRecord.h"

#include <QDateTime>
#include <QJSEngine>
#include <QLocale>

#include <memory>

namespace morvanta {

namespace {

QString textOf(const Json &object, const char *key)
{
    if (!object.is_object())
        return {};
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The titles of one item list, a done task marked.
QStringList titlesOf(const Json &record, DayList list)
{
    QStringList titles;
    const auto it = record.find(dayListKey(list));
    if (it == record.end() || !it->is_array())
        return titles;
    for (const Json &item : *it) {
        QString title = textOf(item, "title");
        const auto done = item.is_object() ? item.find("completed") : item.end();
        if (list == DayList::Tasks && done != item.end() && done->is_boolean() && done->get<bool>())
            title.prepend(QStringLiteral("\u2713 "));
        titles << title;
    }
    return titles;
}

// The time a version was last written, in the user's locale.
QString modifiedText(const QDateTime &time)
{
    return time.isValid() ? QLocale::system().toString(time.toLocalTime(), QLocale::ShortFormat) : QString();
}

QString dayTypeText(const QString &key)
{
    for (const DayType &type : dayTypes()) {
        if (type.key == key)
            return type.text;
    }
    return key;
}

} // namespace

ConflictReview::ConflictReview(QObject *parent) : QObject(parent) {}

ConflictReview::ConflictReview(UnsavedWrites &writes, QObject *parent) : QObject(parent), m_writes(&writes) {}

void ConflictReview::classBegin()
{
    if (AppContext *app = AppContext::ofObject(this); app && !m_writes)
        m_writes = &app->writes();
}

void ConflictReview::setDayList(UseDays *dayList)
{
    if (dayList == m_dayList)
        return;
    disconnect(m_followed);
    disconnect(m_followedLoading);
    m_dayList = dayList;
    if (dayList) {
        // The lists are replaced before the first load counts as finished.
        m_followed = connect(dayList, &UseDays::filesChanged, this, &ConflictReview::reload);
        m_followedLoading = connect(dayList, &UseDays::loadingChanged, this, &ConflictReview::reload);
    }
    emit dayListChanged();
    reload();
}

QStringList ConflictReview::versionIds(const QString &dateId) const
{
    if (!m_dayList)
        return {};
    for (const DayCopies &day : m_dayList->conflicts()) {
        if (day.dateId != dateId)
            continue;
        QStringList ids;
        if (day.hasDayRecord)
            ids << day.dateId;
        ids << day.copyIds;
        return ids;
    }
    return {};
}

void ConflictReview::readVersions(const QStringList &ids, Read done)
{
    auto versions = std::make_shared<Versions>();
    versions->ids = ids;
    auto waiting = std::make_shared<int>(static_cast<int>(ids.size()));
    if (ids.isEmpty()) {
        done(*versions);
        return;
    }
    for (const QString &id : ids) {
        m_writes->dbGet(daysSchema, id.toStdString(), this, [versions, waiting, done, id](const Outcome &outcome) {
            if (!outcome.ok)
                versions->problems[id] = QString::fromStdString(outcome.error);
            else if (!outcome.value.is_object())
                versions->problems[id] = outcome.value.is_null() ? QStringLiteral("The file is gone")
                                                                 : QStringLiteral("Not a day record");
            else
                versions->contents[id] = outcome.value;
            if (--*waiting == 0)
                done(*versions);
        });
    }
}

void ConflictReview::reload()
{
    const quint64 serial = ++m_serial;
    if (!m_writes || !m_dayList) {
        setLoading(false);
        return;
    }
    if (m_dayList->loading())
        return;
    const std::vector<DayCopies> conflicts = m_dayList->conflicts();
    if (conflicts.empty()) {
        if (!m_days.isEmpty()) {
            m_days.clear();
            emit daysChanged();
        }
        setLoading(false);
        return;
    }

    // One slot per day, filled as its versions arrive; published once all are in.
    auto pending = std::make_shared<std::vector<QVariantMap>>(conflicts.size());
    auto waiting = std::make_shared<int>(static_cast<int>(conflicts.size()));
    for (std::size_t i = 0; i < conflicts.size(); ++i) {
        const DayCopies &day = conflicts[i];
        const QStringList ids = versionIds(day.dateId);
        const QString dateId = day.dateId;
        const QPointer<UseDays> list = m_dayList;
        readVersions(ids, [this, serial, pending, waiting, i, dateId, list](const Versions &versions) {
            if (serial != m_serial)
                return;
            QVariantList shown;
            for (const QString &id : versions.ids) {
                QVariantMap version{{"id", id},
                                    {"file", id + QStringLiteral(".json")},
                                    {"isDayRecord", id == dateId},
                                    {"modified", list ? modifiedText(list->modifiedAt(id)) : QString()}};
                const auto content = versions.contents.find(id);
                if (content == versions.contents.end()) {
                    version.insert("readable", false);
                    version.insert("reason", versions.problems.count(id) ? versions.problems.at(id) : QString());
                } else {
                    const Json &record = content->second;
                    const QString type = textOf(record, "dayType").isEmpty() ? QStringLiteral("work")
                                                                             : textOf(record, "dayType");
                    const auto office = record.find("inOffice");
                    version.insert("readable", true);
                    version.insert("reason", QString());
                    version.insert("dayType", type);
                    version.insert("dayTypeText", dayTypeText(type));
                    version.insert("inOffice", office != record.end() && office->is_boolean() && office->get<bool>());
                    version.insert("tasks", titlesOf(record, DayList::Tasks));
                    version.insert("blockers", titlesOf(record, DayList::Blockers));
                    version.insert("questions", titlesOf(record, DayList::Questions));
                    version.insert("notes", textOf(record, "notes"));
                }
                shown << version;
            }
            (*pending)[i] = QVariantMap{{"dateId", dateId}, {"heading", formatDayHeading(dateId)}, {"versions", shown}};
            if (--*waiting > 0)
                return;
            m_days.clear();
            for (const QVariantMap &day : *pending)
                m_days << day;
            emit daysChanged();
            setLoading(false);
        });
    }
}

void ConflictReview::keep(const QString &dateId, const QString &versionId, Done done)
{
    resolve(
        dateId,
        [versionId](const Versions &versions, QString &error) -> std::optional<Json> {
            const auto it = versions.contents.find(versionId);
            if (it == versions.contents.end()) {
                error = QStringLiteral("The version %1 could not be read").arg(versionId);
                return std::nullopt;
            }
            Json record = it->second;
            record.erase("id");
            return record;
        },
        std::move(done));
}

void ConflictReview::merge(const QString &dateId, Done done)
{
    resolve(
        dateId,
        [dateId](const Versions &versions, QString &error) -> std::optional<Json> {
            std::optional<Json> day;
            std::vector<Json> copies;
            for (const QString &id : versions.ids) {
                const auto it = versions.contents.find(id);
                if (it == versions.contents.end()) {
                    error = QStringLiteral("The version %1 could not be read").arg(id);
                    return std::nullopt;
                }
                if (id == dateId)
                    day = it->second;
                else
                    copies.push_back(it->second);
            }
            std::optional<Json> merged = mergeDayVersions(day, copies);
            if (!merged)
                error = QStringLiteral("No version of %1 is a day record").arg(dateId);
            return merged;
        },
        std::move(done));
}

void ConflictReview::resolve(const QString &dateId,
                             const std::function<std::optional<Json>(const Versions &, QString &)> &pick, Done done)
{
    if (m_busy || !m_writes) {
        finish(std::move(done), QStringLiteral("Another change is under way"));
        return;
    }
    const QStringList ids = versionIds(dateId);
    QStringList copies = ids;
    copies.removeAll(dateId);
    if (copies.isEmpty()) {
        finish(std::move(done), QStringLiteral("%1 has no copies").arg(dateId));
        return;
    }
    setBusy(true);
    readVersions(ids, [this, dateId, pick, copies, done](const Versions &versions) {
        QString error;
        std::optional<Json> record = pick(versions, error);
        if (!record) {
            finish(done, error);
            return;
        }
        // Every version as it is goes into a snapshot first. Then the
        // day's record: only once it holds the result do the copies go.
        std::vector<std::pair<std::string, std::string>> touched;
        for (const QString &id : versions.ids)
            touched.emplace_back(daysSchema, id.toStdString());
        takeSnapshot(m_writes->client(), "merge", touched);
        // The result is this computer's own version, not one the other
        // computers had (BaseVersions).
        BaseVersions::of(*m_writes).written(dateId, *record);
        // What every version held, for Undo once the copies are gone.
        std::vector<RecentDeletion::Kept> kept;
        for (const auto &[id, content] : versions.contents) {
            Json data = content;
            if (data.is_object())
                data.erase("id");
            kept.push_back({daysSchema, id.toStdString(), std::move(data)});
        }
        m_writes->dbSet(daysSchema, dateId.toStdString(), *record, this,
                        [this, dateId, copies, done, kept = std::move(kept)](const Outcome &written) {
                            if (!written.ok) {
                                finish(done, QString::fromStdString(written.error));
                                return;
                            }
                            qCInfo(lcMorvanta) << "Settled the copies of" << dateId;
                            const QString text =
                                QStringLiteral("Settled the versions of %1")
                                    .arg(formatDateSkeleton(parseDateId(dateId), "yMMMMEEEEd"));
                            deleteCopies(copies, [this, kept, text, done](const QString &error) {
                                if (error.isEmpty() && m_writes)
                                    RecentDeletion::of(*m_writes).remember(text, kept);
                                if (done)
                                    done(error);
                            });
                        });
    });
}

void ConflictReview::deleteCopies(QStringList copies, Done done)
{
    if (copies.isEmpty()) {
        finish(std::move(done), {});
        return;
    }
    const QString id = copies.takeFirst();
    m_writes->dbDelete(daysSchema, id.toStdString(), this, [this, id, copies, done](const Outcome &outcome) {
        if (!outcome.ok) {
            finish(done, QString::fromStdString(outcome.error));
            return;
        }
        deleteCopies(copies, done);
    });
}

void ConflictReview::finish(Done done, const QString &error)
{
    if (!error.isEmpty())
        qCWarning(lcMorvanta) << "Conflict not settled:" << error;
    const bool wasBusy = m_busy;
    setBusy(false);
    if (wasBusy && m_dayList)
        m_dayList->reload(UseDays::Done());
    if (done)
        done(error);
}

void ConflictReview::keep(const QString &dateId, const QString &versionId, const QJSValue &done)
{
    keep(dateId, versionId, jsCallback<const QString &>(done, "ConflictReview.keep"));
}

void ConflictReview::merge(const QString &dateId, const QJSValue &done)
{
    merge(dateId, jsCallback<const QString &>(done, "ConflictReview.merge"));
}

void ConflictReview::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void ConflictReview::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

} // namespace morvanta
