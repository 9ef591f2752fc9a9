#include "TodayFollower.h"

#include "ui/records/DayClock.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace morvanta {

TodayFollower::TodayFollower(QObject *parent) : QObject(parent), m_dateId(DayClock::instance().today())
{
    connect(&DayClock::instance(), &DayClock::todayChanged, this, [this] {
        emit behindChanged();
        followLater();
    });
}

bool TodayFollower::behind() const
{
    return m_dateId != DayClock::instance().today();
}

void TodayFollower::setScope(QQuickItem *scope)
{
    if (scope == m_scope)
        return;
    disconnect(m_windowWatch);
    m_scope = scope;
    if (scope)
        m_windowWatch = connect(scope, &QQuickItem::windowChanged, this, &TodayFollower::watchWindow);
    watchWindow(scope ? scope->window() : nullptr);
    emit scopeChanged();
}

void TodayFollower::watchWindow(QQuickWindow *window)
{
    disconnect(m_focusWatch);
    m_window = window;
    if (window)
        m_focusWatch = connect(window, &QQuickWindow::activeFocusItemChanged, this, &TodayFollower::updateTyping);
    updateTyping();
}

bool TodayFollower::takesText(const QQuickItem *item)
{
    if (!item || !(item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")))
        return false;
    return !item->property("readOnly").toBool();
}

bool TodayFollower::insideEdit(const QQuickItem *item)
{
    for (; item; item = item->parentItem()) {
        if (item->property("editing").toBool())
            return true;
    }
    return false;
}

void TodayFollower::updateTyping()
{
    const QQuickItem *focused = m_window ? m_window->activeFocusItem() : nullptr;
    const bool typing = m_scope && focused && m_scope->isAncestorOf(focused)
                        && (takesText(focused) || insideEdit(focused));
    if (typing == m_typing)
        return;
    m_typing = typing;
    emit typingChanged();
    if (!typing)
        followLater();
}

void TodayFollower::followLater()
{
    if (m_pending || !behind())
        return;
    m_pending = true;
    // After every other listener of the focus change: the notes box writes
    // its text to the shown day when it loses focus.
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        if (!m_typing)
            setDateId(DayClock::instance().today());
    });
}

bool TodayFollower::follow()
{
    DayClock::instance().check();
    const QString today = DayClock::instance().today();
    if (today == m_dateId || m_typing)
        return false;
    setDateId(today);
    return true;
}

void TodayFollower::setDateId(const QString &dateId)
{
    if (dateId == m_dateId)
        return;
    m_dateId = dateId;
    emit dateIdChanged();
    emit behindChanged();
}

} // namespace morvanta
