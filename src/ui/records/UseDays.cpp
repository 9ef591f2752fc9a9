#include "UseDays.h"

#include "ui/frame/AppContext.h"
#include "ui/frame/Log.h"
#include "ui/frame/StoreClient.h"

#include <algorithm>

namespace morvanta {

UseDays::UseDays(QObject *parent) : QObject(parent) {}

void UseDays::classBegin()
{
    if (AppContext *app = AppContext::ofObject(this); app && !m_client)
        m_client = &app->client();
}

UseDays::UseDays(StoreClient &client, QObject *parent) : QObject(parent), m_client(&client)
{
    start();
}

void UseDays::start()
{
    if (m_started)
        return;
    m_started = true;
    load({});
}

void UseDays::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    if (m_active && m_completed)
        start();
}

void UseDays::reload(Done done)
{
    load(std::move(done));
}

void UseDays::load(Done done)
{
    if (!m_client) {
        qCWarning(lcMorvanta) << "Failed to load days: no store client";
        if (done)
            done(Outcome::failure("no store client"));
        return;
    }
    m_client->dbList("days", this, [this, done = std::move(done)](const Outcome &outcome) {
        auto finish = [&](const Outcome &result) {
            if (done)
                done(result);
        };
        if (!outcome.ok) {
            qCWarning(lcMorvanta) << "Failed to load days:" << outcome.error.c_str();
            finish(outcome);
            return;
        }
        if (!outcome.value.is_array()) {
            qCWarning(lcMorvanta) << "Failed to load days: the answer is not a list";
            finish(Outcome::failure("the answer is not a list"));
            return;
        }
        std::vector<DaySummary> list;
        list.reserve(outcome.value.size());
        for (const Json &record : outcome.value) {
            std::string error;
            auto summary = summarizeDay(record, error);
            if (!summary) {
                qCWarning(lcMorvanta) << "Failed to load days:" << error.c_str();
                finish(Outcome::failure(error));
                return;
            }
            list.push_back(std::move(*summary));
        }
        // Date ids have a fixed width: descending text order is newest first.
        std::sort(list.begin(), list.end(), [](const DaySummary &a, const DaySummary &b) { return a.id > b.id; });
        m_days = std::move(list);
        emit daysChanged();
        if (m_loading) {
            m_loading = false;
            emit loadingChanged();
        }
        finish(outcome);
    });
}

void UseDays::deleteDay(const QString &dateId, Done done)
{
    if (!m_client) {
        if (done)
            done(Outcome::failure("no store client"));
        return;
    }
    m_client->dbDelete("days", dateId.toStdString(), this, [this, done = std::move(done)](const Outcome &outcome) {
        if (!outcome.ok) {
            qCWarning(lcMorvanta) << "Failed to delete day:" << outcome.error.c_str();
            if (done)
                done(outcome);
            return;
        }
        load([done, outcome](const Outcome &) {
            if (done)
                done(outcome);
        });
    });
}

void UseDays::reload(const QJSValue &callback)
{
    reload(toDone(callback));
}

void UseDays::deleteDay(const QString &dateId, const QJSValue &callback)
{
    deleteDay(dateId, toDone(callback));
}

UseDays::Done UseDays::toDone(const QJSValue &callback)
{
    if (!callback.isCallable())
        return {};
    return [callback](const Outcome &outcome) {
        callback.call({QJSValue(outcome.ok ? QString() : QString::fromStdString(outcome.error))});
    };
}

} // namespace morvanta
