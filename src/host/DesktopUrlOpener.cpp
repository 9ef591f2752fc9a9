#include "DesktopUrlOpener.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>

namespace morvanta {

QString DesktopUrlOpener::open(const QUrl &url)
{
    if (QString refused = checkOpenableUrl(url); !refused.isEmpty())
        return refused;
    if (!QDesktopServices::openUrl(url))
        return QStringLiteral("The system could not open %1").arg(url.toDisplayString());
    return {};
}

QString DesktopUrlOpener::showFile(const QString &path)
{
    if (QString refused = checkShowableFile(path); !refused.isEmpty())
        return refused;
    const QUrl file = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
    const auto openFolder = [folder] { QDesktopServices::openUrl(folder); };

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder();
        return {};
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{file.toString(QUrl::FullyEncoded)} << QString();
    // Asked without waiting, so a slow or absent file manager never holds
    // up the window; a failed call falls back to the folder.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [openFolder](QDBusPendingCallWatcher *w) {
        if (QDBusPendingReply<> reply = *w; reply.isError())
            openFolder();
        w->deleteLater();
    });
    return {};
}

} // namespace morvanta
