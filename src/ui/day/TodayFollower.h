#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QQuickItem>

class QQuickWindow;

namespace morvanta {

// The day Today shows, following the program's clock (DayClock): when the
// date changes, `dateId` moves to the new day as soon as nobody is typing
// in `scope` (a text field inside it has the window's active focus, or a
// control of an item row in edit mode has, such as its Save button). A
// field being edited keeps the day it was typed on: its text is written
// there when it loses focus, and the move comes right after, on the next
// turn of the event loop, so whatever the focus change writes still goes
// to the day it was typed on.
//
//   TodayFollower { id: follower; scope: page }
//   DayEditor { dateId: follower.dateId }
class TodayFollower : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString dateId READ dateId NOTIFY dateIdChanged)
    Q_PROPERTY(QQuickItem *scope READ scope WRITE setScope NOTIFY scopeChanged)
    // A text field inside `scope`, or a control of an edit form there, has
    // the active focus.
    Q_PROPERTY(bool typing READ typing NOTIFY typingChanged)
    // Today's date is not shown yet because of the typing.
    Q_PROPERTY(bool behind READ behind NOTIFY behindChanged)
public:
    explicit TodayFollower(QObject *parent = nullptr);

    QString dateId() const { return m_dateId; }
    QQuickItem *scope() const { return m_scope; }
    void setScope(QQuickItem *scope);
    bool typing() const { return m_typing; }
    bool behind() const;

    // Reads the clock and moves to today's date now unless typing (the
    // Refresh action; typing, the move waits for the focus to leave);
    // answers whether the day changed.
    Q_INVOKABLE bool follow();

    // Whether `item` takes typed text: an editable text field or area.
    static bool takesText(const QQuickItem *item);
    // Whether `item` is part of an item being edited (it or an item around
    // it has `editing` true: a row's edit form, its Save button).
    static bool insideEdit(const QQuickItem *item);

signals:
    void dateIdChanged();
    void scopeChanged();
    void typingChanged();
    void behindChanged();

private:
    void watchWindow(QQuickWindow *window);
    void updateTyping();
    // Follows the clock on the next turn of the event loop, unless typing.
    void followLater();
    void setDateId(const QString &dateId);

    QString m_dateId;
    QPointer<QQuickItem> m_scope;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_focusWatch;
    QMetaObject::Connection m_windowWatch;
    bool m_typing = false;
    bool m_pending = false;
};

} // namespace morvanta
