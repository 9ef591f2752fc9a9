#include "SnapshotRestore.h"

#include "ui/frame/AppContext.h"
#include "ui/frame/JsCallback.h"
#include "ui/frame/Log.h"
#include "ui/frame/SafetyCopies.h"
#include "ui/frame/SettingsContext.h"
#include "ui/frame/UnsavedWrites.h"

#include <memory>

namespace morvanta {

SnapshotRestore::SnapshotRestore(QObject *parent)
    : QObject(parent), m_snapshots(new SnapshotModel(this)), m_changes(new SnapshotChangeModel(this))
{
}

SnapshotRestore::SnapshotRestore(UnsavedWrites &writes, SettingsContext *settings, QObject *parent)
    : SnapshotRestore(parent)
{
    m_writes = &writes;
    m_settings = settings;
    reload();
}

void SnapshotRestore::classBegin()
{
    if (AppContext *app = AppContext::ofObject(this); app && !m_writes) {
        m_writes = &app->writes();
        m_settings = &app->settings();
    }
}

void SnapshotRestore::componentComplete()
{
    reload();
}

void SnapshotRestore::reload()
{
    if (!m_writes)
        return;
    m_writes->client().invoke("snapshot_list", Json::object(), this, [this](const Outcome &outcome) {
        if (!outcome.ok) {
            qCWarning(lcMorvanta).noquote() << "Failed to list the snapshots:" << QString::fromStdString(outcome.error);
            setProblem(QString::fromStdString(outcome.error));
        }
        m_snapshots->setListing(outcome.ok ? outcome.value : Json::array());
        if (m_loading) {
            m_loading = false;
            emit loadingChanged();
        }
        // The one chosen may have been pruned meanwhile.
        if (!m_selected.isEmpty() && !m_snapshots->row(m_selected.toStdString()))
            select({});
    });
}

void SnapshotRestore::select(const QString &name)
{
    if (name == m_selected)
        return;
    m_selected = name;
    ++m_selection;
    emit selectedChanged();
    preview();
}

void SnapshotRestore::preview()
{
    const quint64 selection = m_selection;
    m_unchanged = m_changes->setPreview(Json());
    m_previewing = !m_selected.isEmpty() && m_writes;
    emit previewChanged();
    if (!m_previewing)
        return;
    m_writes->client().invoke("snapshot_preview", Json{{"name", m_selected.toStdString()}}, this,
                              [this, selection](const Outcome &outcome) {
        if (selection != m_selection)
            return;
        if (!outcome.ok)
            setProblem(QString::fromStdString(outcome.error));
        else
            setProblem({});
        m_unchanged = m_changes->setPreview(outcome.ok ? outcome.value : Json());
        m_previewing = false;
        emit previewChanged();
    });
}

void SnapshotRestore::restore(const QJSValue &done)
{
    restore(jsCallback<bool>(done, "SnapshotRestore.restore"));
}

void SnapshotRestore::restore(Done done)
{
    const SnapshotModel::Row *row = m_writes ? m_snapshots->row(m_selected.toStdString()) : nullptr;
    if (!row || m_busy) {
        if (done)
            done(false);
        return;
    }
    setBusy(true);
    setProblem({});
    const std::string name = row->name;
    // Read before the snapshot of the present is taken: taking one prunes,
    // and may prune the one being restored.
    m_writes->client().invoke("snapshot_read", Json{{"name", name}}, this,
                              [this, done = std::move(done)](const Outcome &outcome) mutable {
        if (!outcome.ok) {
            qCWarning(lcMorvanta).noquote() << "Failed to read the snapshot:" << QString::fromStdString(outcome.error);
            setProblem(QString::fromStdString(outcome.error));
            setBusy(false);
            if (done)
                done(false);
            return;
        }
        writeBack(outcome.value, std::move(done));
    });
}

void SnapshotRestore::writeBack(const Json &held, Done done)
{
    std::vector<std::pair<std::string, std::string>> records;
    for (const Json &record : held.value("records", Json::array()))
        records.emplace_back(record.value("schema", ""), record.value("id", ""));
    const Json &settings = held.value("settings", Json());
    // The records as they are now, first: a restore can be taken back too.
    takeSnapshot(m_writes->client(), "restore", records, settings.is_object());

    struct State {
        int waiting = 1;
        int written = 0;
        QString problem;
        Done done;
    };
    auto state = std::make_shared<State>();
    state->done = std::move(done);
    const auto finishOne = [this, state, settingsRestored = settings.is_object()] {
        if (--state->waiting > 0)
            return;
        m_restored = state->written;
        emit restoredChanged();
        setProblem(state->problem);
        setBusy(false);
        if (settingsRestored && m_settings)
            m_settings->refresh({});
        reload();
        preview();
        if (state->done)
            state->done(state->problem.isEmpty());
    };
    const auto answered = [state, finishOne](const Outcome &outcome) {
        if (outcome.ok)
            ++state->written;
        else if (state->problem.isEmpty())
            state->problem = QString::fromStdString(outcome.error);
        finishOne();
    };
    for (const Json &record : held.value("records", Json::array())) {
        ++state->waiting;
        m_writes->dbSet(record.value("schema", ""), record.value("id", ""), record.value("data", Json()), this,
                        answered);
    }
    if (settings.is_object()) {
        ++state->waiting;
        m_writes->saveSettings(settings, this, answered);
    }
    qCInfo(lcMorvanta) << "Restoring" << state->waiting - 1 << "records from the snapshot" << m_selected;
    finishOne();
}

void SnapshotRestore::setProblem(const QString &problem)
{
    if (problem == m_problem)
        return;
    m_problem = problem;
    emit problemChanged();
}

void SnapshotRestore::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

} // namespace morvanta
