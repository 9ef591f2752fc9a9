#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWindow>

class QJSEngine;
class QQmlEngine;

namespace morvanta {

// The window operations the UI may use on the main window, and nothing more
// (the QML singleton `WindowShell`). The window has no system title bar, so
// the UI's own title bar moves it with startMove() (called on a mouse press)
// and offers minimise, maximise and close. Without a window every operation
// does nothing and the queries answer false.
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
    // Ctrl+Q and a menu's Quit: the program ends, whether closing the window
    // would end it or only hide it (quitRequested()).
    Q_INVOKABLE void quit();

signals:
    // Every size change and every window state change (so that a maximise
    // by the system is seen).
    void resized();
    void quitRequested();

private:
    void onSizeChanged();

    QPointer<QWindow> m_window;
    QSize m_lastSize;
};

} // namespace morvanta
