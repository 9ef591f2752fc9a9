#include "MigrateTrackers.h"

#include "Log.h"
#include "UnsavedWrites.h"

#include <memory>

namespace morvanta {

namespace {

struct Migration {
    UnsavedWrites &writes;
    QObject *context;
    Json record;
    std::function<void(Json)> done;
    long long next = 0;
    size_t index = 0;

    void fail(const std::string &error)
    {
        qCWarning(lcMorvanta).noquote() << "Failed to migrate trackers to database" << QString::fromStdString(error);
        done(record);
    }
};

void copyNext(std::shared_ptr<Migration> m);

void finish(std::shared_ptr<Migration> m)
{
    Json cleaned = m->record;
    cleaned.erase("trackers");
    m->writes.saveSettings(cleaned, m->context, [m, cleaned](const Outcome &saved) {
        if (!saved.ok)
            return m->fail(saved.error);
        m->done(cleaned);
    });
}

void copyNext(std::shared_ptr<Migration> m)
{
    const Json &entries = m->record["trackers"];
    if (m->index >= entries.size())
        return finish(m);
    const Json entry = entries[m->index++];
    const std::string id = entry.value("id", std::string());
    m->writes.dbGet("trackers", id, m->context, [m, entry, id](const Outcome &existing) {
        if (!existing.ok)
            return m->fail(existing.error);
        if (!existing.value.is_null())
            return copyNext(m); // already there: the stored record stays as it is
        const Json data{{"title", entry.value("title", std::string())},
                        {"url", entry.value("url", std::string())},
                        {"order", m->next}};
        m->writes.dbSet("trackers", id, data, m->context, [m](const Outcome &stored) {
            if (!stored.ok)
                return m->fail(stored.error);
            ++m->next;
            copyNext(m);
        });
    });
}

} // namespace

void migrateTrackers(UnsavedWrites &writes, QObject *context, Json record, std::function<void(Json)> done)
{
    const auto trackers = record.find("trackers");
    if (trackers == record.end() || trackers->is_null() || !trackers->is_array())
        return done(std::move(record));

    auto m = std::make_shared<Migration>(Migration{writes, context, std::move(record), std::move(done)});
    writes.client().dbList("trackers", context, [m](const Outcome &listed) {
        if (!listed.ok)
            return m->fail(listed.error);
        bool any = false;
        double highest = 0;
        for (const Json &tracker : listed.value) {
            const auto order = tracker.find("order");
            if (order == tracker.end() || !order->is_number())
                continue;
            const double value = order->get<double>();
            if (!any || value > highest)
                highest = value;
            any = true;
        }
        m->next = any ? static_cast<long long>(highest) + 1 : 0;
        copyNext(m);
    });
}

} // namespace morvanta
