#include "AutostartEntry.h"

#include "storage/FileIo.h"
#include "ui/frame/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace morvanta {

namespace {

const char backgroundOption[] = "--background";

// A path as an argument of Exec: quoted when it holds anything but plain
// characters, with the characters the desktop entry specification reserves
// escaped inside the quotes (and the backslash once more for the string
// value itself).
QString execArgument(const QString &argument)
{
    static const QString plain = QStringLiteral("/._-+");
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && !plain.contains(c))
            quote = true;
    if (!quote)
        return argument;
    QString escaped;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        if (c == QLatin1Char('%'))
            escaped += QLatin1Char('%');
        escaped += c;
    }
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

AutostartEntry::AutostartEntry(QObject *parent) : QObject(parent)
{
    reload();
}

QString AutostartEntry::path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/com.morvanta.Morvanta.desktop");
}

QByteArray AutostartEntry::text(const QString &program, bool background)
{
    QString exec = execArgument(program);
    if (background)
        exec += QLatin1Char(' ') + QLatin1String(backgroundOption);
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Morvanta\n"
                          "Comment=Reminds you to record the day\n"
                          "Exec=%1\n"
                          "Icon=com.morvanta.Morvanta\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(exec)
        .toUtf8();
}

void AutostartEntry::reload()
{
    QFile file(path());
    bool enabled = false;
    bool background = false;
    if (file.open(QIODevice::ReadOnly)) {
        enabled = true;
        for (const QByteArray &line : file.readAll().split('\n'))
            if (line.startsWith("Exec=") && line.split(' ').contains(backgroundOption))
                background = true;
    }
    if (enabled == m_enabled && background == m_background)
        return;
    m_enabled = enabled;
    m_background = background;
    emit changed();
}

void AutostartEntry::setEnabled(bool enabled)
{
    if (enabled != m_enabled)
        write(enabled, m_background);
}

void AutostartEntry::setBackground(bool background)
{
    if (background == m_background)
        return;
    if (m_enabled) {
        write(true, background);
        return;
    }
    // Kept for the entry written later.
    m_background = background;
    emit changed();
}

void AutostartEntry::write(bool enabled, bool background)
{
    const QString file = path();
    if (!enabled) {
        if (QFile::exists(file) && !QFile::remove(file)) {
            setProblem(tr("The start at login could not be turned off: %1 could not be removed.").arg(file));
            reload();
            return;
        }
    } else {
        const QString program = m_program.isEmpty() ? QCoreApplication::applicationFilePath() : m_program;
        const std::filesystem::path target = file.toStdString();
        std::optional<std::string> error = fileio::createFolders(target.parent_path());
        if (!error)
            error = fileio::replaceFile(target, text(program, background).toStdString());
        if (error) {
            qCWarning(lcMorvanta) << "Could not write the autostart entry" << file << QString::fromStdString(*error);
            setProblem(tr("The start at login could not be turned on: %1").arg(QString::fromStdString(*error)));
            reload();
            return;
        }
    }
    setProblem({});
    m_enabled = enabled;
    m_background = background;
    emit changed();
}

void AutostartEntry::setProblem(const QString &problem)
{
    if (problem == m_problem)
        return;
    m_problem = problem;
    emit problemChanged();
}

} // namespace morvanta
