#include "SafetyCopies.h"

#include "Log.h"
#include "StoreClient.h"

namespace morvanta {

void takeSnapshot(StoreClient &client, const char *reason,
                  const std::vector<std::pair<std::string, std::string>> &records, bool settings)
{
    Json list = Json::array();
    for (const auto &[schema, id] : records)
        list.push_back(Json{{"schema", schema}, {"id", id}});
    const QString what = QString::fromLatin1(reason);
    client.invoke("snapshot_take", Json{{"reason", reason}, {"records", std::move(list)}, {"settings", settings}},
                  nullptr, [what](const Outcome &outcome) {
                      if (!outcome.ok)
                          qCWarning(lcMorvanta).noquote() << "No snapshot before the" << what << "step:"
                                                          << QString::fromStdString(outcome.error);
                  });
}

void trashCopy(StoreClient &client, const std::string &schema, const std::string &id)
{
    const QString record = QString::fromStdString(schema + '/' + id);
    client.invoke("db_trash_copy", Json{{"schema", schema}, {"id", id}}, nullptr, [record](const Outcome &outcome) {
        if (!outcome.ok)
            qCWarning(lcMorvanta).noquote() << "No copy of" << record
                                            << "in the Trash:" << QString::fromStdString(outcome.error);
    });
}

} // namespace morvanta
