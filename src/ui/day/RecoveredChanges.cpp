#include "RecoveredChanges.h"

#include "DayChange.h"

#include "ui/frame/AppContext.h"
#include "ui/frame/FieldsChange.h"
#include "ui/frame/Journal.h"
#include "ui/frame/Log.h"
#include "ui/frame/StoreProblems.h"
#include "ui/frame/UnsavedWrites.h"

namespace morvanta {

namespace {

struct Target {
    std::string schema; // "" for the settings
    std::string id;
};

Target targetOf(const std::string &key)
{
    const auto slash = key.find('/');
    if (slash == std::string::npos)
        return {};
    return {key.substr(0, slash), key.substr(slash + 1)};
}

QString describe(const Journal::Entry &entry)
{
    const Target target = targetOf(entry.key);
    const std::string op = entry.change.value("op", std::string());
    if (target.schema == daysSchema) {
        if (const auto change = DayChange::fromJson(entry.change))
            return change->describe(QString::fromStdString(target.id));
    }
    if (target.schema.empty())
        return StoreProblems::describe("save_settings", Json::object());
    const Json args{{"schema", target.schema}, {"id", target.id}};
    return StoreProblems::describe(op == "delete" ? "db_delete" : "db_set", args);
}

} // namespace

RecoveredChanges::RecoveredChanges(QObject *parent) : QAbstractListModel(parent) {}

RecoveredChanges::RecoveredChanges(Journal &journal, UnsavedWrites &writes, QObject *parent)
    : QAbstractListModel(parent)
{
    take(&journal, &writes);
}

void RecoveredChanges::classBegin()
{
    if (AppContext *app = AppContext::ofObject(this))
        take(&app->journal(), &app->writes());
}

void RecoveredChanges::take(Journal *journal, UnsavedWrites *writes)
{
    m_journal = journal;
    m_writes = writes;
    beginResetModel();
    m_texts.clear();
    for (const Journal::Entry &entry : journal->recovered())
        m_texts << describe(entry);
    endResetModel();
    emit countChanged();
}

int RecoveredChanges::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant RecoveredChanges::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || role != TextRole)
        return {};
    return m_texts.at(index.row());
}

QHash<int, QByteArray> RecoveredChanges::roleNames() const
{
    return {{TextRole, "description"}};
}

void RecoveredChanges::save()
{
    if (!m_journal || !m_writes)
        return;
    for (const Journal::Entry &entry : m_journal->recovered()) {
        const Target target = targetOf(entry.key);
        const std::string op = entry.change.value("op", std::string());
        const Json data = entry.change.value("data", Json());
        // Each goes in as a change of this run, journaled again until written.
        if (target.schema.empty()) {
            if (op == "set" && data.is_object())
                m_writes->saveSettings(data, nullptr, {});
            else if (op == "fields")
                m_writes->updateSettings(applyFieldsChange(entry.change, "There are no settings to change"), nullptr,
                                         {}, entry.change);
            continue;
        }
        if (target.schema == daysSchema) {
            if (const auto change = DayChange::fromJson(entry.change)) {
                const QString id = QString::fromStdString(target.id);
                if (parseDateId(id).isValid()) {
                    m_writes->dbUpdate(target.schema, target.id, change->onDisk(id, Json()), Json(), nullptr, {},
                                       change->toJson());
                    continue;
                }
            }
        }
        if (op == "create" && data.is_object())
            m_writes->dbUpdate(
                target.schema, target.id,
                [data](const Json &current) {
                    return current.is_null() ? RecordChange::write(data) : RecordChange::keep();
                },
                data, nullptr, {}, entry.change);
        else if (op == "fields")
            m_writes->dbUpdate(target.schema, target.id,
                               applyFieldsChange(entry.change, "The record was deleted meanwhile"), Json(), nullptr, {},
                               entry.change);
        else if (op == "set" && !data.is_null())
            m_writes->dbSet(target.schema, target.id, data, nullptr, {});
        else if (op == "delete")
            m_writes->dbDelete(target.schema, target.id, nullptr, {});
        else
            qCWarning(lcMorvanta) << "A journaled change of" << QString::fromStdString(entry.key)
                                  << "is not one this program applies; left out";
    }
    clear();
}

void RecoveredChanges::discard()
{
    if (m_journal)
        qCInfo(lcMorvanta) << "Discarded" << m_journal->recovered().size() << "changes of an earlier run";
    clear();
}

void RecoveredChanges::clear()
{
    if (m_journal)
        m_journal->discardRecovered();
    beginResetModel();
    m_texts.clear();
    endResetModel();
    emit countChanged();
}

} // namespace morvanta
