#pragma once

#include "SnapshotModels.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace morvanta {

class SettingsContext;
class UnsavedWrites;

// "Restore from a snapshot…" of the Settings screen: the snapshots of this
// computer's state folder, what restoring the one selected would change in
// the database folder now, and the restore. A restore reads the snapshot's
// records, takes a snapshot of those records as they are now ("restore"),
// then writes each one back through the unsaved-changes log (dbSet, and
// saveSettings for the settings), so that a write that fails is kept and
// retried like any other. Records that were not in the snapshot are left
// as they are.
class SnapshotRestore : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(morvanta::SnapshotModel *snapshots READ snapshots CONSTANT)
    Q_PROPERTY(morvanta::SnapshotChangeModel *changes READ changes CONSTANT)
    // The listing has not been answered yet.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The name of the snapshot chosen ("" for none), and whether its preview
    // is still on its way.
    Q_PROPERTY(QString selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(bool previewing READ previewing NOTIFY previewChanged)
    // How many of the chosen snapshot's records are the same now.
    Q_PROPERTY(int unchanged READ unchanged NOTIFY previewChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // Why the last listing, preview or restore failed ("" when it did not).
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)
    // After a restore: how many records it wrote back.
    Q_PROPERTY(int restored READ restored NOTIFY restoredChanged)
public:
    using Done = std::function<void(bool)>;

    explicit SnapshotRestore(QObject *parent = nullptr);
    SnapshotRestore(UnsavedWrites &writes, SettingsContext *settings, QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override;

    SnapshotModel *snapshots() const { return m_snapshots; }
    SnapshotChangeModel *changes() const { return m_changes; }
    bool loading() const { return m_loading; }
    QString selected() const { return m_selected; }
    bool previewing() const { return m_previewing; }
    int unchanged() const { return m_unchanged; }
    bool busy() const { return m_busy; }
    QString problem() const { return m_problem; }
    int restored() const { return m_restored; }

    Q_INVOKABLE void reload();
    Q_INVOKABLE void select(const QString &name);
    void restore(Done done);
    Q_INVOKABLE void restore(const QJSValue &done = QJSValue());

signals:
    void loadingChanged();
    void selectedChanged();
    void previewChanged();
    void busyChanged();
    void problemChanged();
    void restoredChanged();

private:
    void preview();
    void writeBack(const Json &held, Done done);
    void setProblem(const QString &problem);
    void setBusy(bool busy);

    UnsavedWrites *m_writes = nullptr;
    QPointer<SettingsContext> m_settings;
    SnapshotModel *m_snapshots;
    SnapshotChangeModel *m_changes;
    bool m_loading = true;
    QString m_selected;
    bool m_previewing = false;
    int m_unchanged = 0;
    bool m_busy = false;
    QString m_problem;
    int m_restored = 0;
    // Bumped by every selection: a preview answered for another one is
    // dropped.
    quint64 m_selection = 0;
};

} // namespace morvanta
