#include "FileIo.h"

#include "JsonFormat.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvanta::fileio {

namespace fs = std::filesystem;

std::string osError(int errnum)
{
    return std::string(std::strerror(errnum)) + " (os error " + std::to_string(errnum) + ")";
}

UniqueFd::~UniqueFd()
{
    if (fd >= 0)
        ::close(fd);
}

bool writeAll(int fd, std::string_view bytes)
{
    const char *data = bytes.data();
    size_t size = bytes.size();
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void syncFolder(const fs::path &folder)
{
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0)
        ::fsync(dir.fd);
}

namespace {

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Creates and locks the temporary for a write of the file `target` in
// `folder` (see temporaryPrefix); sets `path` to it. Answers the open file,
// or -1 with errno set. The exclusive lock stays for as long as the file is
// open. A temporary that a clean-up removed before the lock was taken (the
// clean-up locks it before removing it) is gone once the lock is held:
// another is made.
int createTemporary(const fs::path &folder, const std::string &target, std::string &path)
{
    const std::string name = std::string(temporaryPrefix) + target + ".XXXXXX" + std::string(temporarySuffix);
    for (int attempt = 0; attempt < 4; ++attempt) {
        path = (folder / name).string();
        const int fd = ::mkostemps(path.data(), static_cast<int>(temporarySuffix.size()), O_CLOEXEC);
        if (fd < 0)
            return -1;
        // Where the file system has no locks the clean-up goes by the
        // temporary's age alone.
        ::flock(fd, LOCK_EX);
        struct stat st {};
        if (::fstat(fd, &st) != 0 || st.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    errno = ENOENT;
    return -1;
}

} // namespace

namespace {

long long nanoseconds(const timespec &time)
{
    return static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

FileIdentity identityFrom(const struct stat &st)
{
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
            static_cast<long long>(st.st_size), nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
}

} // namespace

std::optional<FileIdentity> identityOf(const fs::path &path, std::string *error)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (error && errno != ENOENT && errno != ENOTDIR)
            *error = osError(errno);
        return std::nullopt;
    }
    return identityFrom(st);
}

std::optional<FileIdentity> identityAt(int folderFd, const char *name)
{
    struct stat st {};
    if (::fstatat(folderFd, name, &st, 0) != 0)
        return std::nullopt;
    return identityFrom(st);
}

bool hasEntry(const fs::path &path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

namespace {

// Opens `path` to read it and takes its status: the descriptor, or -1 with
// `error` set (a folder fails as EISDIR).
int openToRead(const fs::path &path, struct stat &st, std::string &error)
{
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) {
        error = osError(errno);
        return -1;
    }
    if (::fstat(file.fd, &st) != 0) {
        error = osError(errno);
        return -1;
    }
    if (S_ISDIR(st.st_mode)) {
        error = osError(EISDIR);
        return -1;
    }
    return file.release();
}

} // namespace

std::optional<std::string> readFileBytes(const fs::path &path, std::string &error)
{
    struct stat st {};
    UniqueFd file(openToRead(path, st, error));
    if (file.fd < 0)
        return std::nullopt;
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = osError(errno);
            return std::nullopt;
        }
        if (n == 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

std::optional<std::string> readUtf8File(const fs::path &path, std::string &error)
{
    FileIdentity ignored;
    return readUtf8File(path, error, ignored);
}

std::optional<std::string> readUtf8File(const fs::path &path, std::string &error, FileIdentity &identity)
{
    struct stat st {};
    UniqueFd file(openToRead(path, st, error));
    if (file.fd < 0)
        return std::nullopt;
    identity = identityFrom(st);
    // One byte more than the file's size is asked for: a read that gives
    // exactly the size the file had when opened, and not that byte more, has
    // reached the end without a second read to find it (a listing reads
    // thousands of small files, and that read was a quarter of its calls).
    // A file that grew, or a short read, goes on reading until the end.
    const size_t expected = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    std::string text;
    text.resize(expected + 1);
    size_t filled = 0;
    for (;;) {
        if (filled == text.size())
            text.resize(text.size() + 4096);
        const ssize_t n = ::read(file.fd, text.data() + filled, text.size() - filled);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = osError(errno);
            return std::nullopt;
        }
        if (n == 0)
            break;
        filled += static_cast<size_t>(n);
        if (filled == expected && expected > 0)
            break;
    }
    text.resize(filled);
    if (!jsonformat::isValidUtf8(text)) {
        error = "stream did not contain valid UTF-8";
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> replaceFile(const fs::path &requested, const std::string &bytes)
{
    bool changed = false;
    return replaceFileIf(requested, bytes, {}, false, changed);
}

std::optional<std::string> replaceFileIf(const fs::path &requested, const std::string &bytes,
                                         const std::function<bool()> &stillSame, bool createOnly, bool &changed)
{
    changed = false;
    fs::path path = requested;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        const fs::path resolved = fs::weakly_canonical(path, ec);
        if (!ec)
            path = resolved;
    }

    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    mode_t mode = newFileMode();
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            return osError(EISDIR);
        mode = existing.st_mode & 07777;
    }

    std::string tmpl;
    UniqueFd tmp(createTemporary(folder, path.filename().string(), tmpl));
    if (tmp.fd < 0)
        return osError(errno);

    auto fail = [&](int errnum) -> std::optional<std::string> {
        ::unlink(tmpl.c_str());
        return osError(errnum);
    };

    if (::fchmod(tmp.fd, mode) != 0)
        return fail(errno);
    if (!writeAll(tmp.fd, bytes))
        return fail(errno);
    if (::fsync(tmp.fd) != 0)
        return fail(errno);
    // The lock belongs to the open file, which a second descriptor keeps
    // open until the temporary is renamed or removed, while the close below
    // still reports what a network file system only reports there.
    UniqueFd lockHolder(::dup(tmp.fd));
    if (::close(tmp.release()) != 0)
        return fail(errno);
    if (stillSame && !stillSame()) {
        ::unlink(tmpl.c_str());
        changed = true;
        return std::nullopt;
    }
    if (createOnly) {
        // Only where no file is: a record that arrived since the check is
        // never replaced.
        if (::renameat2(AT_FDCWD, tmpl.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
            syncFolder(folder);
            return std::nullopt;
        }
        if (errno == EEXIST) {
            ::unlink(tmpl.c_str());
            changed = true;
            return std::nullopt;
        }
        // File systems without the flag: the check above is all there is.
        if (errno != EINVAL && errno != ENOSYS)
            return fail(errno);
    }
    if (::rename(tmpl.c_str(), path.c_str()) != 0)
        return fail(errno);

    // Make the rename itself durable.
    syncFolder(folder);
    return std::nullopt;
}

std::optional<std::string_view> temporaryTarget(std::string_view name)
{
    // mkostemps() fills the six X of the name with letters and digits.
    constexpr std::size_t randomLength = 6;
    const auto isRandom = [](std::string_view text) {
        return text.size() == randomLength && std::all_of(text.begin(), text.end(), [](char c) {
                   return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
               });
    };
    // "~syncthing~" + target + "." + XXXXXX + ".tmp"
    if (name.size() > temporaryNameExtra && name.starts_with(temporaryPrefix) && name.ends_with(temporarySuffix)) {
        const std::string_view rest = name.substr(0, name.size() - temporarySuffix.size());
        if (isRandom(rest.substr(rest.size() - randomLength)) && rest[rest.size() - randomLength - 1] == '.')
            return rest.substr(temporaryPrefix.size(), rest.size() - randomLength - 1 - temporaryPrefix.size());
    }
    // Earlier versions: "." + target + ".tmp-" + XXXXXX
    constexpr std::string_view earlierMarker = ".tmp-";
    if (name.size() > 1 + earlierMarker.size() + randomLength && name.front() == '.') {
        const std::size_t at = name.size() - randomLength - earlierMarker.size();
        if (name.substr(at, earlierMarker.size()) == earlierMarker && isRandom(name.substr(name.size() - randomLength)))
            return name.substr(1, at - 1);
    }
    return std::nullopt;
}

bool removeStaleTemporary(const fs::path &folder, std::string_view name, std::chrono::seconds minAge)
{
    if (!temporaryTarget(name))
        return false;
    const fs::path path = folder / std::string(name);
    // Opened without following a symbolic link and without waiting on a
    // special file: only a plain file is a temporary.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd < 0)
        return false;
    struct stat info {};
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const std::chrono::nanoseconds written(nanoseconds(info.st_mtim));
    if (std::chrono::system_clock::now().time_since_epoch() - written < minAge)
        return false;
    // A write under way holds an exclusive lock. Where the file system has
    // no locks at all the age above is all there is to go by.
    if (::flock(file.fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    // Still the file that was looked at, under that name.
    struct stat now {};
    if (::lstat(path.c_str(), &now) != 0 || now.st_dev != info.st_dev || now.st_ino != info.st_ino)
        return false;
    return ::unlink(path.c_str()) == 0;
}

std::optional<std::string> createFolders(const fs::path &path)
{
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) {
        return osError(ec.value());
    }
    if (!fs::is_directory(path, ec))
        return osError(ENOTDIR);
    return std::nullopt;
}

} // namespace morvanta::fileio
