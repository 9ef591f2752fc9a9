#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

// The screen a path shows. Fixed segments win over parameters, so
// "/history/new" is the add-day screen, never a day with the id "new".
struct RouteMatch {
    QString name;   // "today", "history", "addDay", "day", "reports", "labels",
                    // "settings", "search", "setupWizard"; empty when no route takes the path
    QString dateId; // for "day"; for "addDay" the date asked for with "?date=", if any
    bool insideLayout = true;
};

RouteMatch matchRoute(const QString &path);

// Whether a navigation item is active for the current path: the same path,
// or (for every item but "/") the item's path followed by "/". Case is ignored.
bool isActivePath(const QString &itemPath, const QString &currentPath);

// The navigation history: a list of paths with a current position.
// push() adds an entry (dropping the forward entries), replace() swaps the
// current one. Going to the path already shown changes nothing.
class Router : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString path READ path NOTIFY pathChanged)
    Q_PROPERTY(QString routeName READ routeName NOTIFY pathChanged)
    Q_PROPERTY(QString dateId READ dateId NOTIFY pathChanged)
    Q_PROPERTY(bool insideLayout READ insideLayout NOTIFY pathChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY historyChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY historyChanged)
public:
    explicit Router(QObject *parent = nullptr);

    QString path() const { return m_entries.at(m_index); }
    QString routeName() const { return m_match.name; }
    QString dateId() const { return m_match.dateId; }
    bool insideLayout() const { return m_match.insideLayout; }
    bool canGoBack() const { return m_index > 0; }
    bool canGoForward() const { return m_index + 1 < m_entries.size(); }
    QStringList entries() const { return m_entries; }

    Q_INVOKABLE void navigate(const QString &path);
    Q_INVOKABLE void replace(const QString &path);
    Q_INVOKABLE void back();
    Q_INVOKABLE void forward();
    Q_INVOKABLE bool isActive(const QString &itemPath) const { return isActivePath(itemPath, path()); }

signals:
    void pathChanged();
    void historyChanged();

private:
    void moveTo(qsizetype index);
    void update();

    QStringList m_entries;
    qsizetype m_index = 0;
    RouteMatch m_match;
};

} // namespace morvanta
