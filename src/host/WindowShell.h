#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWindow>

class QJSEngine;
class QQmlEngine;

namespace morvanta {

// The window operations the UI may use on the main window, and nothing
// more. The window has no system title bar, so the UI's own title bar drags
// it with startMove() and offers minimise, maximise and close.
//
// QML sees it as the singleton `WindowShell` of the Morvanta module:
//   WindowShell.startMove()       begin a system move (call on mouse press)
//   WindowShell.isMaximized()     WindowShell.isFullScreen()
//   WindowShell.minimize()        WindowShell.maximize()
//   WindowShell.toggleMaximize()  WindowShell.close()
//   onResized                     every size change and every window state
//                                 change (so a maximise by the system is seen)
//
// Without a window every operation does nothing and the queries answer false.
class WindowShell : public QObject {
    Q_OBJECT
public:
    explicit WindowShell(QObject *parent);

    void setWindow(QWindow *window);
    QWindow *window() const { return m_window; }

    Q_INVOKABLE bool startMove();
    Q_INVOKABLE bool isMaximized() const;
    Q_INVOKABLE bool isFullScreen() const;
    Q_INVOKABLE void minimize();
    Q_INVOKABLE void maximize();
    Q_INVOKABLE void toggleMaximize();
    Q_INVOKABLE void close();

signals:
    void resized();

private:
    void onSizeChanged();

    QPointer<QWindow> m_window;
    QSize m_lastSize;
};

} // namespace morvanta
