#include "Router.h"

#include <QLoggingCategory>

// Every screen change, for following the program from outside (the
// end-to-end runs switch it on with QT_LOGGING_RULES="morvanta.route.debug=true").
Q_LOGGING_CATEGORY(lcRoute, "morvanta.route", QtWarningMsg)

namespace morvanta {

RouteMatch matchRoute(const QString &rawPath)
{
    QString path = rawPath;
    // "/history/new?date=2026-03-03": the add-day screen for that date.
    QString askedDate;
    if (const qsizetype query = path.indexOf('?'); query >= 0) {
        if (path.mid(query + 1).startsWith(QLatin1String("date=")))
            askedDate = path.mid(query + 6);
        path.truncate(query);
    }
    if (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const QString lower = path.toLower();

    static const struct {
        const char *path;
        const char *name;
    } fixed[] = {
        {"/", "today"},         {"/history", "history"}, {"/history/new", "addDay"},
        {"/history/conflicts", "conflicts"}, {"/reports", "reports"}, {"/labels", "labels"},   {"/settings", "settings"}, {"/search", "search"},
        {"/setup-wizard", "setupWizard"},
    };
    for (const auto &route : fixed) {
        if (lower == QLatin1String(route.path)) {
            RouteMatch match{QString::fromLatin1(route.name), {}, true};
            if (match.name == QLatin1String("addDay"))
                match.dateId = askedDate;
            match.insideLayout = match.name != QLatin1String("setupWizard");
            return match;
        }
    }
    static const QString dayPrefix = QStringLiteral("/history/");
    if (lower.startsWith(dayPrefix)) {
        const QString id = path.mid(dayPrefix.size());
        if (!id.isEmpty() && !id.contains('/'))
            return {QStringLiteral("day"), id, true};
    }
    return {{}, {}, true};
}

bool isActivePath(const QString &itemPath, const QString &currentPath)
{
    if (currentPath.compare(itemPath, Qt::CaseInsensitive) == 0)
        return true;
    if (itemPath == QLatin1String("/"))
        return false;
    return currentPath.startsWith(itemPath + '/', Qt::CaseInsensitive);
}

Router::Router(QObject *parent) : QObject(parent), m_entries{QStringLiteral("/")}
{
    update();
}

void Router::navigate(const QString &path)
{
    if (path == this->path())
        return;
    m_entries.resize(m_index + 1);
    m_entries.append(path);
    m_index = m_entries.size() - 1;
    update();
}

void Router::replace(const QString &path)
{
    if (path == this->path())
        return;
    m_entries[m_index] = path;
    update();
}

void Router::back()
{
    if (canGoBack())
        moveTo(m_index - 1);
}

void Router::forward()
{
    if (canGoForward())
        moveTo(m_index + 1);
}

void Router::moveTo(qsizetype index)
{
    const QString before = path();
    m_index = index;
    if (path() == before)
        emit historyChanged();
    else
        update();
}

void Router::update()
{
    m_match = matchRoute(path());
    qCDebug(lcRoute).noquote() << "showing" << path();
    emit pathChanged();
    emit historyChanged();
}

} // namespace morvanta
