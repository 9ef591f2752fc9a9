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
// Windows look: `maximized` mirrors the window's state. It is asked once
// when the title bar is made and again on every resize notice of the
// window shell (which also reports state changes made by the system, such
// as a maximise from the keyboard). The subscription ends with this object
// or when the look changes away from Windows.
//
// Default look: each time the bar is made it asks the host for rounded
// window corners (`enable_modern_window_style`). The host has no such
// command, so the answer is an error, which goes to the diagnostic log;
// nothing waits for it. `maximized` stays false.
class TitleBarState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool windowsLook READ windowsLook WRITE setWindowsLook NOTIFY windowsLookChanged)
    Q_PROPERTY(bool maximized READ maximized NOTIFY maximizedChanged)
public:
    explicit TitleBarState(QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

    bool windowsLook() const { return m_windowsLook; }
    void setWindowsLook(bool windowsLook);
    bool maximized() const { return m_maximized; }

signals:
    void windowsLookChanged();
    void maximizedChanged();

private:
    void start();
    void followWindow();
    void stopFollowingWindow();
    void readMaximized();
    void setMaximized(bool maximized);
    void requestRoundedCorners();

    bool m_complete = false;
    bool m_windowsLook = false;
    bool m_maximized = false;
    QPointer<WindowShell> m_shell;
    QMetaObject::Connection m_resized;
};

} // namespace morvanta
