#include "RecordCatalog.h"

#include "ui/frame/AppContext.h"
#include "ui/frame/JsonVariant.h"
#include "ui/frame/Log.h"
#include "ui/frame/UnsavedWrites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace morvanta {

QString recordId(const Json &record)
{
    if (!record.is_object())
        return {};
    const auto it = record.find("id");
    if (it == record.end() || !it->is_string())
        return {};
    return QString::fromStdString(it->get<std::string>());
}

namespace {

// Sort key: records with a numeric order first, by that order.
std::pair<int, double> orderKey(const Json &record)
{
    const auto it = record.find("order");
    if (it == record.end() || !it->is_number())
        return {1, 0.0};
    return {0, it->get<double>()};
}

bool hasOrder(const Json &record, int position)
{
    const auto it = record.find("order");
    return it != record.end() && it->is_number() && it->get<double>() == static_cast<double>(position);
}

} // namespace

RecordCatalog::RecordCatalog(std::string schema, QStringList fields, QObject *parent)
    : QAbstractListModel(parent), m_schema(std::move(schema)), m_fields(std::move(fields))
{
}

void RecordCatalog::classBegin()
{
    if (m_writes)
        return;
    if (AppContext *app = AppContext::ofObject(this))
        m_writes = &app->writes();
    else
        qCWarning(lcMorvanta, "The %s list was made without an application context", m_schema.c_str());
}

RecordCatalog::RecordCatalog(UnsavedWrites &writes, std::string schema, QStringList fields, QObject *parent)
    : QAbstractListModel(parent), m_writes(&writes), m_schema(std::move(schema)), m_fields(std::move(fields))
{
}

void RecordCatalog::start()
{
    if (m_started)
        return;
    m_started = true;
    list();
}

void RecordCatalog::refresh()
{
    m_started = true;
    list();
}

void RecordCatalog::list(std::function<void()> done)
{
    if (!m_writes)
        return;
    const quint64 changesAtRequest = m_shownChanges;
    m_writes->client().dbList(m_schema, this, [this, changesAtRequest, done = std::move(done)](const Outcome &outcome) {
        if (!outcome.ok)
            logFailure("list", outcome);
        else if (changesAtRequest == m_shownChanges)
            applyListing(outcome.value);
        if (done)
            done();
    });
}

void RecordCatalog::applyListing(const Json &listing)
{
    std::vector<Json> records;
    if (listing.is_array()) {
        records.reserve(listing.size());
        for (const Json &item : listing) {
            // A value that is not an object has no id and no fields to show.
            if (!item.is_object())
                qCWarning(lcMorvanta, "Skipped a %s record that is not an object", m_schema.c_str());
            else if (shows(item))
                records.push_back(item);
        }
    }
    std::stable_sort(records.begin(), records.end(), [this](const Json &a, const Json &b) { return before(a, b); });
    setRecords(std::move(records));

    if (m_loading) {
        m_loading = false;
        emit loadingChanged();
        auto waiting = std::move(m_waiting);
        m_waiting.clear();
        for (auto &operation : waiting)
            operation();
    }
}

bool RecordCatalog::shows(const Json &) const
{
    return true;
}

bool RecordCatalog::before(const Json &a, const Json &b) const
{
    return orderKey(a) < orderKey(b);
}

void RecordCatalog::show(std::vector<Json> records)
{
    ++m_shownChanges;
    setRecords(std::move(records));
}

void RecordCatalog::setRecords(std::vector<Json> target)
{
    if (target == m_records)
        return;
    const int oldCount = count();

    // Walk the new list; bring each record's row up to its place by id, or
    // insert it. Rows left over at the end are no longer listed.
    for (int i = 0; i < static_cast<int>(target.size()); ++i) {
        const QString id = recordId(target[i]);
        int found = -1;
        for (int j = i; j < count(); ++j) {
            if (recordId(m_records[j]) == id) {
                found = j;
                break;
            }
        }
        if (found < 0) {
            beginInsertRows(QModelIndex(), i, i);
            m_records.insert(m_records.begin() + i, target[i]);
            endInsertRows();
            continue;
        }
        if (found != i) {
            beginMoveRows(QModelIndex(), found, found, QModelIndex(), i);
            Json moved = std::move(m_records[found]);
            m_records.erase(m_records.begin() + found);
            m_records.insert(m_records.begin() + i, std::move(moved));
            endMoveRows();
        }
        if (m_records[i] != target[i]) {
            m_records[i] = target[i];
            emit dataChanged(index(i), index(i));
        }
    }
    if (count() > static_cast<int>(target.size())) {
        beginRemoveRows(QModelIndex(), static_cast<int>(target.size()), count() - 1);
        m_records.resize(target.size());
        endRemoveRows();
    }

    m_variants.clear();
    m_variants.reserve(count());
    for (const Json &record : m_records)
        m_variants.append(jsonToVariant(record));
    if (count() != oldCount)
        emit countChanged();
    emit recordsChanged();
}

int RecordCatalog::indexOf(const QString &id) const
{
    for (int i = 0; i < count(); ++i) {
        if (recordId(m_records[i]) == id)
            return i;
    }
    return -1;
}

QSet<QString> RecordCatalog::takenIds() const
{
    QSet<QString> taken = m_reserved;
    for (const Json &record : m_records)
        taken.insert(recordId(record));
    return taken;
}

int RecordCatalog::nextOrder() const
{
    int pending = 0;
    for (const QString &id : m_reserved) {
        if (indexOf(id) < 0)
            ++pending;
    }
    return count() + pending;
}

void RecordCatalog::whenLoaded(std::function<void()> operation)
{
    if (m_loading)
        m_waiting.push_back(std::move(operation));
    else
        operation();
}

void RecordCatalog::writePositions(const std::vector<Json> &records, std::function<void()> done)
{
    auto remaining = std::make_shared<int>(0);
    auto finish = std::make_shared<std::function<void()>>(std::move(done));
    for (int i = 0; i < static_cast<int>(records.size()); ++i) {
        if (hasOrder(records[i], i))
            continue;
        Json shown = dataOf(records[i]);
        shown["order"] = i;
        const QString id = recordId(records[i]);
        const RecordChangeFn renumber = [i](const Json &current) {
            // Deleted on another computer: a new place does not bring it back.
            if (current.is_null())
                return RecordChange::refuse("it was deleted on another computer");
            if (!current.is_object())
                return RecordChange::refuse("the stored value is not a record");
            if (hasOrder(current, i))
                return RecordChange::keep();
            Json next = current;
            next["order"] = i;
            return RecordChange::write(std::move(next));
        };
        ++*remaining;
        m_writes->dbUpdate(m_schema, id.toStdString(), renumber, std::move(shown), this,
                           [this, id, remaining, finish](const Outcome &outcome) {
                               if (!outcome.ok)
                                   logFailure("renumber", outcome);
                               else if (const QString refused = refusalOf(outcome); !refused.isEmpty())
                                   qCInfo(lcMorvanta).noquote() << "Did not renumber" << QString::fromStdString(m_schema)
                                                                << id << "-" << refused;
                               if (--*remaining == 0 && *finish)
                                   (*finish)();
                           });
    }
    if (*remaining == 0 && *finish)
        (*finish)();
}

Json RecordCatalog::dataOf(const Json &record)
{
    Json data = record;
    if (data.is_object())
        data.erase("id");
    return data;
}

Json RecordCatalog::normalizedOrder(const Json &order)
{
    if (order.is_number_float()) {
        const double value = order.get<double>();
        if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9.0e15)
            return static_cast<std::int64_t>(value);
    }
    return order;
}

void RecordCatalog::updateAndList(const QString &id, RecordChangeFn change, Json shown, Done done)
{
    m_writes->dbUpdate(m_schema, id.toStdString(), std::move(change), std::move(shown), this,
                       [this, done = std::move(done)](const Outcome &outcome) {
                           if (!outcome.ok) {
                               logFailure("update", outcome);
                               if (done)
                                   done(false);
                               return;
                           }
                           const QString refused = refusalOf(outcome);
                           if (!refused.isEmpty())
                               logFailure("update", Outcome::failure(refused.toStdString()));
                           list([done, ok = refused.isEmpty()]() {
                               if (done)
                                   done(ok);
                           });
                       });
}

RecordChangeFn RecordCatalog::changedFields(const Json &base, const Json &wanted, const QString &whenGone)
{
    Json set = Json::object();
    std::vector<std::string> removed;
    if (wanted.is_object()) {
        for (auto it = wanted.begin(); it != wanted.end(); ++it) {
            const auto was = base.is_object() ? base.find(it.key()) : base.end();
            if (!base.is_object() || was == base.end() || *was != it.value())
                set[it.key()] = it.value();
        }
    }
    if (base.is_object()) {
        for (auto it = base.begin(); it != base.end(); ++it) {
            if (!wanted.is_object() || !wanted.contains(it.key()))
                removed.push_back(it.key());
        }
    }
    return [set = std::move(set), removed = std::move(removed), reason = whenGone.toStdString()](const Json &current) {
        if (current.is_null())
            return RecordChange::refuse(reason);
        if (!current.is_object())
            return RecordChange::refuse("The stored value is not a record");
        Json next = current;
        for (auto it = set.begin(); it != set.end(); ++it)
            next[it.key()] = it.value();
        for (const std::string &key : removed)
            next.erase(key);
        if (next == current)
            return RecordChange::keep();
        return RecordChange::write(std::move(next));
    };
}

RecordChangeFn RecordCatalog::createOnly(Json data, const QString &whenTaken)
{
    return [data = std::move(data), reason = whenTaken.toStdString()](const Json &current) {
        return current.is_null() ? RecordChange::write(data) : RecordChange::refuse(reason);
    };
}

QString RecordCatalog::refusalOf(const Outcome &outcome)
{
    if (!outcome.ok || !outcome.value.is_object())
        return {};
    const auto it = outcome.value.find("refused");
    return it != outcome.value.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

void RecordCatalog::logFailure(const char *what, const Outcome &outcome) const
{
    qCWarning(lcMorvanta, "Failed to %s %s: %s", what, m_schema.c_str(), outcome.error.c_str());
}

int RecordCatalog::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant RecordCatalog::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const Json &record = m_records[static_cast<std::size_t>(index.row())];
    if (role == RecordIdRole)
        return recordId(record);
    if (role == RecordRole)
        return jsonToVariant(record); // views may ask while the list is being rearranged
    const int field = role - FirstFieldRole;
    if (field < 0 || field >= m_fields.size())
        return {};
    const auto it = record.find(m_fields.at(field).toStdString());
    return it == record.end() ? QVariant() : jsonToVariant(*it);
}

QHash<int, QByteArray> RecordCatalog::roleNames() const
{
    QHash<int, QByteArray> names{{RecordIdRole, "recordId"}, {RecordRole, "record"}};
    for (int i = 0; i < m_fields.size(); ++i)
        names.insert(FirstFieldRole + i, m_fields.at(i).toUtf8());
    return names;
}

void RecordCatalog::moveRecord(const QString &draggedId, const QString &targetId)
{
    const int from = indexOf(draggedId);
    const int to = indexOf(targetId);
    if (from < 0 || to < 0 || !writes())
        return;
    std::vector<Json> reordered = records();
    Json moved = std::move(reordered[static_cast<std::size_t>(from)]);
    reordered.erase(reordered.begin() + from);
    reordered.insert(reordered.begin() + to, std::move(moved));

    // What is shown carries the orders about to be written, so a second move
    // before the listing arrives compares against them and writes what it
    // shows.
    std::vector<Json> shown = reordered;
    for (int i = 0; i < static_cast<int>(shown.size()); ++i)
        shown[static_cast<std::size_t>(i)]["order"] = i;
    show(std::move(shown));
    writePositions(reordered, [this]() { list(); });
}

} // namespace morvanta
