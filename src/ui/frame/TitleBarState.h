#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

class WindowShell;

// What the title bar needs from outside QML, for the look it is drawn in.
//
// While the bar shows window buttons (always in the Windows look; in the
// default look when `windowButtons` says so, wherever the system does not
// draw its own), `maximized` mirrors the window's state. It is asked once when the
// title bar is made and again on every resize notice of the window shell
// (which also reports state changes made by the system, such as a maximise
// from the keyboard). The subscription ends with this object or when the
// buttons go; `maximized` is false then.
//
// Default look: each time the bar is made it asks the host for rounded
// window corners (`enable_modern_window_style`). The host has no such
// command, so the answer is an error, which goes to the diagnostic log;
// nothing waits for it.
class TitleBarState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool windowsLook READ windowsLook WRITE setWindowsLook NOTIFY windowsLookChanged)
    Q_PROPERTY(bool windowButtons READ windowButtons WRITE setWindowButtons NOTIFY windowButtonsChanged)
    Q_PROPERTY(bool maximized READ maximized NOTIFY maximizedChanged)
public:
    explicit TitleBarState(QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

    bool windowsLook() const { return m_windowsLook; }
    void setWindowsLook(bool windowsLook);
    bool windowButtons() const { return m_windowButtons; }
    void setWindowButtons(bool windowButtons);
    bool maximized() const { return m_maximized; }

signals:
    void windowsLookChanged();
    void windowButtonsChanged();
    void maximizedChanged();

private:
    void start();
    void followWindowWhileButtonsShow();
    void followWindow();
    void stopFollowingWindow();
    void readMaximized();
    void setMaximized(bool maximized);
    void requestRoundedCorners();

    bool m_complete = false;
    bool m_windowsLook = false;
    bool m_windowButtons = false;
    bool m_maximized = false;
    QPointer<WindowShell> m_shell;
    QMetaObject::Connection m_resized;
};

} // namespace morvanta
