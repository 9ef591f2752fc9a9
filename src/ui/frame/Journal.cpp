#include "Journal.h"

#include "Log.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace morvanta {

namespace {

const Json header{{"journal", "morvanta"}, {"version", Journal::formatVersion}};

QString fileName(int index)
{
    return index == 1 ? QStringLiteral("journal.jsonl") : QStringLiteral("journal-%1.jsonl").arg(index);
}

// An exclusive lock on a journal file, or -1 when another program holds it
// or it cannot be opened.
int openLocked(const QString &path, bool create)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string readAll(int fd)
{
    std::string text;
    char buffer[65536];
    ::lseek(fd, 0, SEEK_SET);
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

bool writeFully(int fd, const std::string &text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return ::fdatasync(fd) == 0;
}

} // namespace

QString Journal::defaultFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/morvanta");
}

Journal::Journal(const QString &folder)
{
    if (!QDir().mkpath(folder)) {
        m_problems << QStringLiteral("Could not make the state folder %1; changes are not journaled").arg(folder);
        return;
    }
    recover(folder);
    open(folder);
}

Journal::~Journal()
{
    if (m_fd >= 0) {
        // Nothing open: nothing to offer at the next start.
        if (m_open.empty())
            ::unlink(QFile::encodeName(m_path).constData());
        ::close(m_fd);
    }
    for (const auto &[path, fd] : m_recoveredFiles)
        ::close(fd);
}

void Journal::recover(const QString &folder)
{
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("journal*.jsonl")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        const int fd = openLocked(path, false);
        if (fd < 0)
            continue; // a running program's
        const std::string text = readAll(fd);
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            // A line without its end was being written when the run ended.
            if (end == std::string::npos)
                break;
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        if (lines.empty()) {
            ::unlink(QFile::encodeName(path).constData());
            ::close(fd);
            continue;
        }
        const Json first = Json::parse(lines.front(), nullptr, false);
        if (!first.is_object() || first.value("journal", Json()) != "morvanta" ||
            first.value("version", Json()) != formatVersion) {
            m_problems << QStringLiteral("The journal %1 is not one this version of Morvanta reads; it was left as it is")
                              .arg(path);
            ::close(fd);
            continue;
        }
        std::map<quint64, Entry> open;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const Json line = Json::parse(lines[i], nullptr, false);
            if (!line.is_object())
                continue;
            if (const auto done = line.find("done"); done != line.end() && done->is_number_unsigned()) {
                open.erase(done->get<quint64>());
                continue;
            }
            const auto seq = line.find("seq");
            const auto key = line.find("key");
            const auto change = line.find("change");
            if (seq != line.end() && seq->is_number_unsigned() && key != line.end() && key->is_string() &&
                change != line.end())
                open[seq->get<quint64>()] = {key->get<std::string>(), *change};
        }
        if (open.empty()) {
            ::unlink(QFile::encodeName(path).constData());
            ::close(fd);
            continue;
        }
        for (auto &[seq, entry] : open)
            m_recovered.push_back(std::move(entry));
        m_recoveredFiles.emplace_back(path, fd);
    }
}

void Journal::open(const QString &folder)
{
    for (int index = 1; index <= 32; ++index) {
        const QString path = folder + QLatin1Char('/') + fileName(index);
        const bool ours = std::any_of(m_recoveredFiles.begin(), m_recoveredFiles.end(),
                                      [&path](const auto &file) { return file.first == path; });
        if (ours)
            continue;
        const int fd = openLocked(path, true);
        if (fd < 0)
            continue;
        if (::lseek(fd, 0, SEEK_END) > 0) {
            // Left meanwhile by a run that just ended: the next start takes it.
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_path = path;
        if (!writeLine(header)) {
            m_problems << QStringLiteral("Could not write the journal %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            ::close(m_fd);
            m_fd = -1;
        }
        return;
    }
    m_problems << QStringLiteral("No journal could be opened in %1; changes are not journaled").arg(folder);
}

bool Journal::writeLine(const Json &line)
{
    const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
    if (!writeFully(m_fd, text))
        return false;
    m_size += static_cast<qint64>(text.size());
    return true;
}

quint64 Journal::append(const std::string &key, const Json &change)
{
    if (m_fd < 0)
        return 0;
    const quint64 seq = ++m_nextSeq;
    Json line{{"seq", seq}, {"key", key}, {"change", change}};
    if (!writeLine(line)) {
        qCWarning(lcMorvanta).noquote() << "Could not write the journal" << m_path << '-' << std::strerror(errno);
        return 0;
    }
    m_open.emplace(seq, std::move(line));
    return seq;
}

void Journal::done(quint64 seq)
{
    if (m_fd < 0 || m_open.erase(seq) == 0)
        return;
    // Emptied in place once nothing is open: nothing can be lost by it.
    if (m_open.empty())
        rewrite();
    else
        writeLine(Json{{"done", seq}});
}

void Journal::rewrite()
{
    // In place, under the lock this run holds: a rename would leave the
    // lock on the old file.
    const std::string text = header.dump() + '\n';
    if (::ftruncate(m_fd, 0) != 0 || ::lseek(m_fd, 0, SEEK_SET) != 0 || !writeFully(m_fd, text)) {
        qCWarning(lcMorvanta).noquote() << "Could not rewrite the journal" << m_path << '-' << std::strerror(errno);
        return;
    }
    m_size = static_cast<qint64>(text.size());
}

void Journal::discardRecovered()
{
    for (const auto &[path, fd] : m_recoveredFiles) {
        ::unlink(QFile::encodeName(path).constData());
        ::close(fd);
    }
    m_recoveredFiles.clear();
    m_recovered.clear();
}

} // namespace morvanta
