#pragma once

#include <QAbstractListModel>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

class Journal;
class UnsavedWrites;

// The changes an earlier run of the program kept in its journal and never
// got onto disk (the disk was full, the session ended, the program was
// killed while notes were typed), offered back at start: one row per change
// (`description`: "Added task “…” to Saturday, January 2", "Notes of …"). save()
// applies them as change operations to the records as they are now, so
// another computer's later edits survive; discard() forgets them.
class RecoveredChanges : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { TextRole = Qt::UserRole + 1 };

    explicit RecoveredChanges(QObject *parent = nullptr);
    RecoveredChanges(Journal &journal, UnsavedWrites &writes, QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return static_cast<int>(m_texts.size()); }

    Q_INVOKABLE void save();
    Q_INVOKABLE void discard();

signals:
    void countChanged();

private:
    void take(Journal *journal, UnsavedWrites *writes);
    void clear();

    Journal *m_journal = nullptr;
    UnsavedWrites *m_writes = nullptr;
    QStringList m_texts;
};

} // namespace morvanta
