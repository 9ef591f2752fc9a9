#include "RecordWatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QSet>

#include <dirent.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>

namespace morvanta {

namespace {

// Quiet time after the last event before the entries are compared, and the
// longest a burst of events may hold the comparison back.
constexpr int settleDelayMs = 200;
constexpr int longestSettleMs = 1000;
constexpr int defaultPollMs = 3000;

bool isRecordName(const char *name)
{
    const std::string_view text(name);
    return text.size() > 5 && text.substr(text.size() - 5) == ".json";
}

std::int64_t nanoseconds(const timespec &time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

RecordWatch::RecordWatch(QObject *parent) : QObject(parent), m_watcher(new QFileSystemWatcher(this))
{
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &RecordWatch::onFileChanged);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &RecordWatch::onFolderChanged);
    m_settleTimer.setSingleShot(true);
    m_settleTimer.setInterval(settleDelayMs);
    connect(&m_settleTimer, &QTimer::timeout, this, &RecordWatch::settle);
    m_pollTimer.setInterval(defaultPollMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &RecordWatch::poll);
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // Coming back to the program catches up at once.
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive && m_polling)
                poll();
        });
    }
}

RecordWatch::~RecordWatch()
{
    stop();
}

void RecordWatch::watchFolder(const QString &folder)
{
    start(Mode::Folder, folder);
}

void RecordWatch::watchFile(const QString &file)
{
    start(Mode::File, file);
}

void RecordWatch::start(Mode mode, const QString &path)
{
    stop();
    if (path.isEmpty())
        return;
    m_mode = mode;
    m_path = QDir::cleanPath(path);
    m_refused = false;
    m_seen = snapshot();
    if (m_forcePolling)
        startPolling();
    else
        syncWatches();
}

void RecordWatch::stop()
{
    m_mode = Mode::None;
    m_path.clear();
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    m_watchedFiles.clear();
    m_watchedFolder = {};
    m_seen.clear();
    m_rewritten = false;
    m_polling = false;
    m_settleTimer.stop();
    m_pollTimer.stop();
}

void RecordWatch::markSeen()
{
    if (m_mode == Mode::None)
        return;
    m_seen = snapshot();
    m_rewritten = false;
}

void RecordWatch::setPollInterval(int milliseconds)
{
    m_pollTimer.setInterval(milliseconds);
}

void RecordWatch::setForcePolling(bool force)
{
    if (force == m_forcePolling)
        return;
    m_forcePolling = force;
    if (m_mode == Mode::None)
        return;
    if (force) {
        startPolling();
    } else {
        m_polling = false;
        m_pollTimer.stop();
        syncWatches();
    }
}

QString RecordWatch::folder() const
{
    if (m_mode == Mode::Folder)
        return m_path;
    const qsizetype slash = m_path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : m_path.left(slash);
}

RecordWatch::Snapshot RecordWatch::snapshot() const
{
    const auto identityOf = [](const struct stat &st) {
        return Identity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                        static_cast<std::int64_t>(st.st_size), nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
    };
    Snapshot entries;
    struct stat st {};
    if (m_mode == Mode::File) {
        if (::stat(QFile::encodeName(m_path).constData(), &st) == 0)
            entries.emplace(m_path, identityOf(st));
        return entries;
    }
    if (m_mode != Mode::Folder)
        return entries;
    const QByteArray path = QFile::encodeName(m_path);
    std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(path.constData()), &::closedir);
    if (!dir || ::fstat(::dirfd(dir.get()), &st) != 0)
        return entries;
    // The folder itself by its device and inode only: its times change with
    // every temporary file written in it.
    entries.emplace(m_path, Identity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)});
    while (const dirent *entry = ::readdir(dir.get())) {
        if (!isRecordName(entry->d_name))
            continue;
        if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, 0) == 0)
            entries.emplace(m_path + QLatin1Char('/') + QFile::decodeName(entry->d_name), identityOf(st));
    }
    return entries;
}

void RecordWatch::syncWatches()
{
    if (m_mode == Mode::None || m_polling)
        return;
    const QString dir = folder();
    struct stat st {};
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        startPolling();
        return;
    }
    const Identity folderNow{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    if (!m_watchedFolder.sameFile(folderNow) || !m_watcher->directories().contains(dir)) {
        m_watcher->removePath(dir);
        if (!m_watcher->addPath(dir)) {
            if (::stat(QFile::encodeName(dir).constData(), &st) == 0)
                refused();
            else
                startPolling();
            return;
        }
        m_watchedFolder = folderNow;
    }

    // The files to watch: every record file of the folder, or the one file.
    Snapshot wanted = snapshot();
    if (m_mode == Mode::Folder)
        wanted.erase(m_path);
    // The watcher drops a file whose inode goes, even when the name is back.
    const QStringList watcherFiles = m_watcher->files();
    const QSet<QString> live(watcherFiles.begin(), watcherFiles.end());
    for (auto it = m_watchedFiles.begin(); it != m_watchedFiles.end();) {
        const auto now = wanted.find(it->first);
        if (now != wanted.end() && now->second.sameFile(it->second) && live.contains(it->first)) {
            wanted.erase(now);
            ++it;
            continue;
        }
        // Gone, or another file under the name: the watch is on the old one.
        m_watcher->removePath(it->first);
        it = m_watchedFiles.erase(it);
    }
    for (auto &[path, identity] : wanted) {
        m_watcher->removePath(path);
        if (m_watcher->addPath(path)) {
            m_watchedFiles.emplace(path, identity);
            continue;
        }
        // Gone since it was listed: the folder's signal tells.
        struct stat file {};
        if (::stat(QFile::encodeName(path).constData(), &file) != 0)
            continue;
        refused();
        return;
    }
}

void RecordWatch::refused()
{
    // Out of watches, or a file system without notifications: trying again
    // on every poll would only add and drop the same watches.
    m_refused = true;
    startPolling();
}

void RecordWatch::startPolling()
{
    if (m_polling)
        return;
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    m_watchedFiles.clear();
    m_watchedFolder = {};
    m_polling = true;
    m_pollTimer.start();
}

void RecordWatch::poll()
{
    if (m_mode == Mode::None || !m_polling)
        return;
    if (!m_forcePolling) {
        if (!applicationActive())
            return;
        // The folder may have come (back): watch it when it can be.
        struct stat st {};
        if (!m_refused && ::stat(QFile::encodeName(folder()).constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            m_polling = false;
            m_pollTimer.stop();
            syncWatches();
        }
    }
    settle();
}

void RecordWatch::onFileChanged(const QString &path)
{
    if (m_mode == Mode::None || m_polling)
        return;
    const auto watched = m_watchedFiles.find(path);
    struct stat st {};
    const bool sameFile =
        watched != m_watchedFiles.end() && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
        watched->second.sameFile({static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)});
    // Written in place: its identity may not show it when the write fell
    // within the file system's clock tick.
    if (sameFile)
        m_rewritten = true;
    // Replaced or gone: the watch is on the old file, or was dropped.
    if (!sameFile || !m_watcher->files().contains(path))
        scheduleSync();
    eventArrived();
}

void RecordWatch::onFolderChanged(const QString &)
{
    if (m_mode == Mode::None || m_polling)
        return;
    scheduleSync();
    eventArrived();
}

void RecordWatch::scheduleSync()
{
    // After the watcher's signal has returned: the watcher is not changed
    // from inside its own signal.
    if (m_syncPending)
        return;
    m_syncPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_syncPending = false;
            syncWatches();
        },
        Qt::QueuedConnection);
}

void RecordWatch::eventArrived()
{
    if (!m_settleTimer.isActive())
        m_burst.start();
    if (m_burst.elapsed() < longestSettleMs - settleDelayMs)
        m_settleTimer.start();
}

void RecordWatch::settle()
{
    if (m_mode == Mode::None)
        return;
    Snapshot now = snapshot();
    if (now == m_seen && !m_rewritten)
        return;
    m_seen = std::move(now);
    m_rewritten = false;
    emit changed();
}

bool RecordWatch::applicationActive()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return true;
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

} // namespace morvanta
