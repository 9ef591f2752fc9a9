#include "RecentDeletion.h"

#include "Log.h"
#include "UnsavedWrites.h"

namespace morvanta {

RecentDeletion::RecentDeletion(UnsavedWrites &writes) : QObject(&writes), m_writes(writes) {}

RecentDeletion &RecentDeletion::of(UnsavedWrites &writes)
{
    auto *found = writes.findChild<RecentDeletion *>(QString(), Qt::FindDirectChildrenOnly);
    return found ? *found : *new RecentDeletion(writes);
}

void RecentDeletion::deleteRecord(const std::string &schema, const std::string &id, const QString &text,
                                  QObject *context, StoreClient::Callback cb)
{
    // What it holds is read in the same queue, right before the deletion.
    auto held = std::make_shared<Json>();
    m_writes.dbGet(schema, id, this, [held](const Outcome &outcome) {
        if (outcome.ok)
            *held = outcome.value;
    });
    m_writes.dbDelete(schema, id, context,
                      [this, schema, id, text, held, guard = QPointer<RecentDeletion>(this),
                       cb = std::move(cb)](const Outcome &outcome) {
                          if (guard && outcome.ok && held->is_object()) {
                              Json data = *held;
                              data.erase("id");
                              remember(text, {{schema, id, std::move(data)}});
                          }
                          if (cb)
                              cb(outcome);
                      });
}

void RecentDeletion::remember(const QString &text, std::vector<Kept> records)
{
    m_kept = std::move(records);
    m_text = text;
    emit changed();
}

void RecentDeletion::undo()
{
    if (!available())
        return;
    for (const Kept &kept : m_kept) {
        const QString schema = QString::fromStdString(kept.schema);
        const QString id = QString::fromStdString(kept.id);
        qCInfo(lcMorvanta) << "Writing back the deleted record" << schema << id;
        m_writes.dbSet(kept.schema, kept.id, kept.data, this, [this, schema, id](const Outcome &outcome) {
            if (outcome.ok)
                emit restored(schema, id);
        });
    }
    dismiss();
}

void RecentDeletion::dismiss()
{
    if (!available())
        return;
    m_kept.clear();
    m_text.clear();
    emit changed();
}

} // namespace morvanta
