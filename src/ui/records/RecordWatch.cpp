#include "RecordWatch.h"

#include "storage/CheckName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <string_view>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvanta {

namespace {

// Quiet time after the last event before the entries are compared, and the
// longest a burst of events may hold the comparison back.
constexpr int settleDelayMs = 200;
constexpr int longestSettleMs = 1000;
constexpr int defaultPollMs = 3000;

// What the folder's watch reports: its entries created, removed, renamed
// and written (in place, their attributes, or closed after writing), and
// the folder itself going.
constexpr std::uint32_t folderEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE |
                                       IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

bool isRecordName(const char *name)
{
    return recordIdOfFile(name).has_value();
}

// A folder by its device and inode only: its times change with every
// temporary file written in it.
fileio::FileIdentity folderIdentity(const struct stat &st)
{
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

bool sameFile(const fileio::FileIdentity &a, const fileio::FileIdentity &b)
{
    return a.device == b.device && a.inode == b.inode;
}

} // namespace

RecordWatch::RecordWatch(QObject *parent) : QObject(parent)
{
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
    delete m_notifier;
    if (m_inotify >= 0)
        ::close(m_inotify);
}

bool RecordWatch::followFolder(const QString &folder)
{
    if (folder.isEmpty()) {
        stop();
        return false;
    }
    if (watching() && QDir::cleanPath(folder) == m_path)
        return false;
    watchFolder(folder);
    return true;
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
    m_fileName = mode == Mode::File ? QFile::encodeName(m_path.mid(m_path.lastIndexOf(QLatin1Char('/')) + 1))
                                    : QByteArray();
    m_refused = false;
    if (m_forcePolling) {
        m_seen = snapshot();
        startPolling();
        return;
    }
    // The watch first: a change made while the entries are read is told.
    syncWatch();
    m_seen = snapshot();
    m_seenCurrent = !m_polling;
}

void RecordWatch::stop()
{
    m_mode = Mode::None;
    m_path.clear();
    m_fileName.clear();
    dropWatch();
    m_seen.clear();
    m_seenCurrent = false;
    m_rewritten = false;
    m_polling = false;
    m_settleTimer.stop();
    m_pollTimer.stop();
}

void RecordWatch::markSeen()
{
    if (m_mode == Mode::None)
        return;
    // What the system has told so far happened before the caller reads.
    readEvents();
    if (!m_seenCurrent) {
        m_seen = snapshot();
        m_seenCurrent = !m_polling && m_folderWatch >= 0;
    }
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
        syncWatch();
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
    Snapshot entries;
    if (m_mode == Mode::File) {
        if (const auto identity = fileio::identityOf(QFile::encodeName(m_path).constData()))
            entries.emplace_back(std::string(), *identity);
        return entries;
    }
    if (m_mode != Mode::Folder)
        return entries;
    const QByteArray path = QFile::encodeName(m_path);
    std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(path.constData()), &::closedir);
    struct stat st {};
    if (!dir || ::fstat(::dirfd(dir.get()), &st) != 0)
        return entries;
    entries.emplace_back(std::string(), folderIdentity(st));
    while (const dirent *entry = ::readdir(dir.get())) {
        if (!isRecordName(entry->d_name))
            continue;
        if (const auto identity = fileio::identityAt(::dirfd(dir.get()), entry->d_name))
            entries.emplace_back(entry->d_name, *identity);
    }
    // A name never repeats within a folder; the order makes two snapshots
    // comparable whatever order the folder lists its entries in.
    std::sort(entries.begin() + 1, entries.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    entries.shrink_to_fit();
    return entries;
}

void RecordWatch::syncWatch()
{
    if (m_mode == Mode::None || m_polling)
        return;
    if (m_inotify < 0) {
        m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_inotify < 0) {
            refused();
            return;
        }
        m_notifier = new QSocketNotifier(m_inotify, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &RecordWatch::readEvents);
    }
    const QByteArray dir = QFile::encodeName(folder());
    struct stat st {};
    if (::stat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        startPolling();
        return;
    }
    const Identity folderNow = folderIdentity(st);
    if (m_folderWatch >= 0 && sameFile(m_watchedFolder, folderNow))
        return;
    dropWatch();
    const int watch = ::inotify_add_watch(m_inotify, dir.constData(), folderEvents);
    if (watch < 0) {
        // Gone since it was looked at: polled until it is back. Otherwise
        // out of watches, or no notifications on this file system.
        if (errno == ENOENT || errno == ENOTDIR)
            startPolling();
        else
            refused();
        return;
    }
    m_folderWatch = watch;
    m_watchedFolder = folderNow;
}

void RecordWatch::dropWatch()
{
    if (m_folderWatch >= 0 && m_inotify >= 0)
        ::inotify_rm_watch(m_inotify, m_folderWatch);
    // Events of the old watch still queued are told apart by its number,
    // which the system does not give again soon.
    m_folderWatch = -1;
    m_watchedFolder = {};
}

void RecordWatch::refused()
{
    // Out of watches, or a file system without notifications: trying again
    // on every poll would only add and drop the same watch.
    m_refused = true;
    startPolling();
}

void RecordWatch::startPolling()
{
    if (m_polling)
        return;
    dropWatch();
    m_polling = true;
    m_seenCurrent = false;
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
            syncWatch();
        }
    }
    settle();
}

void RecordWatch::readEvents()
{
    if (m_inotify < 0)
        return;
    bool relevant = false;
    bool folderGone = false;
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t length = ::read(m_inotify, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (m_mode == Mode::None || m_polling)
                continue;
            if (event->mask & IN_Q_OVERFLOW) {
                // Events were lost: anything may have been written.
                relevant = true;
                m_rewritten = true;
                continue;
            }
            if (m_folderWatch < 0 || event->wd != m_folderWatch)
                continue;
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) {
                folderGone = true;
                relevant = true;
                continue;
            }
            const char *name = event->len > 0 ? event->name : "";
            if (m_mode == Mode::File ? m_fileName != name : !isRecordName(name))
                continue;
            relevant = true;
            // Written in place: its identity may not show it when the write
            // fell within the file system's clock tick.
            if (event->mask & IN_MODIFY)
                m_rewritten = true;
        }
    }
    if (!relevant)
        return;
    m_seenCurrent = false;
    if (folderGone) {
        // Removed, renamed or replaced: the watch is on the old folder (or
        // was dropped); watch whatever is under the path now, or poll.
        dropWatch();
        syncWatch();
    }
    eventArrived();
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
