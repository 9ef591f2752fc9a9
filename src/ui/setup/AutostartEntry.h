#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

// "Start at login": the program's XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/com.morvanta.Morvanta.desktop, which belongs to
// this computer alone. Its existence is the setting; `background` starts the
// program with --background, so that a start at login keeps the window
// hidden when the program keeps running with the window closed.
class AutostartEntry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(bool background READ background WRITE setBackground NOTIFY changed)
    // Why the entry could not be written or removed ("" when it could).
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)
    Q_PROPERTY(QString file READ path CONSTANT)
public:
    explicit AutostartEntry(QObject *parent = nullptr);

    // Where the entry is written.
    static QString path();
    // The entry's text for the program at `program` (an absolute path).
    static QByteArray text(const QString &program, bool background);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool background() const { return m_background; }
    void setBackground(bool background);
    QString problem() const { return m_problem; }

    // The program the entry starts: this one unless set (tests).
    void setProgram(const QString &program) { m_program = program; }
    // Reads the entry as it is on disk.
    Q_INVOKABLE void reload();

signals:
    void changed();
    void problemChanged();

private:
    void write(bool enabled, bool background);
    void setProblem(const QString &problem);

    QString m_program;
    bool m_enabled = false;
    bool m_background = false;
    QString m_problem;
};

} // namespace morvanta
