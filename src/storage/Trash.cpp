#include "Trash.h"

#include "FileIo.h"
#include "XdgPaths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvanta::trash {

namespace fs = std::filesystem;

namespace {

// Tries at most this many names before giving up: a Trash that holds
// thousands of files of one name is not one to add to.
constexpr int kMostNames = 10000;

using fileio::syncFolder;
using fileio::UniqueFd;
using fileio::writeAll;

// The device of `path`, or of the nearest folder above it that exists.
std::optional<dev_t> deviceOfNearest(fs::path path)
{
    for (;;) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0)
            return st.st_dev;
        if (!path.has_relative_path())
            return std::nullopt;
        path = path.parent_path();
    }
}

// Makes `folder` and the folders above it that are missing, each 0700 as
// the XDG rules ask of the folders they name.
std::optional<std::string> makeFolders(const fs::path &folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? std::nullopt : std::optional<std::string>(fileio::osError(ENOTDIR));
    if (folder.has_relative_path() && folder.parent_path() != folder)
        if (auto error = makeFolders(folder.parent_path()))
            return error;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return fileio::osError(errno);
    if (::stat(folder.c_str(), &st) != 0)
        return fileio::osError(errno);
    if (!S_ISDIR(st.st_mode))
        return fileio::osError(ENOTDIR);
    return std::nullopt;
}

// A Trash folder: its place, and what the Path= of its information files
// is taken from ("" for absolute paths).
struct TrashFolder {
    fs::path folder;
    fs::path top;
};

// A folder of ours that may hold trashed files: a real folder (no link)
// owned by this user.
bool isOwnFolder(const fs::path &path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

std::optional<std::string> prepare(const fs::path &folder)
{
    for (const char *sub : {"files", "info"}) {
        const fs::path path = folder / sub;
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return "Cannot make " + path.string() + ": " + fileio::osError(errno);
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return path.string() + " is not a folder";
    }
    return std::nullopt;
}

// The top folder of the file system that holds `folder`: the highest folder
// above it on the same device.
fs::path topOf(fs::path folder, dev_t device)
{
    while (folder.has_relative_path()) {
        const fs::path parent = folder.parent_path();
        struct stat st {};
        if (::stat(parent.c_str(), &st) != 0 || st.st_dev != device)
            break;
        folder = parent;
    }
    return folder;
}

std::optional<TrashFolder> trashFor(const fs::path &path, std::string &error)
{
    const fs::path folder = path.parent_path();
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        error = "Cannot look at " + folder.string() + ": " + fileio::osError(errno);
        return std::nullopt;
    }
    const fs::path home = homeTrash();
    const auto homeDevice = deviceOfNearest(home);
    if (homeDevice && *homeDevice == st.st_dev) {
        if (auto failed = makeFolders(home)) {
            error = "Cannot make the Trash " + home.string() + ": " + *failed;
            return std::nullopt;
        }
        if (auto failed = prepare(home)) {
            error = *failed;
            return std::nullopt;
        }
        return TrashFolder{home, {}};
    }

    const fs::path top = topOf(folder, st.st_dev);
    const std::string uid = std::to_string(::getuid());
    // An administrator's shared Trash: only one with the sticky bit, so
    // that nobody can take another user's folder in it; never a link.
    const fs::path shared = top / ".Trash";
    struct stat sharedSt {};
    if (::lstat(shared.c_str(), &sharedSt) == 0 && S_ISDIR(sharedSt.st_mode) && (sharedSt.st_mode & S_ISVTX)) {
        const fs::path mine = shared / uid;
        ::mkdir(mine.c_str(), 0700);
        if (isOwnFolder(mine) && !prepare(mine))
            return TrashFolder{mine, top};
    }
    const fs::path own = top / (".Trash-" + uid);
    if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "No Trash on the file system of " + path.string() + ": cannot make " + own.string() + ": " +
                fileio::osError(errno);
        return std::nullopt;
    }
    if (!isOwnFolder(own)) {
        error = "No Trash on the file system of " + path.string() + ": " + own.string() +
                " is not a folder of this user";
        return std::nullopt;
    }
    if (auto failed = prepare(own)) {
        error = *failed;
        return std::nullopt;
    }
    return TrashFolder{own, top};
}

std::string deletionDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The name the `n`th file of this name gets in the Trash.
std::string nameFor(const fs::path &file, int n)
{
    if (n == 1)
        return file.filename().string();
    const std::string stem = file.stem().string();
    return (stem.empty() ? file.filename().string() : stem) + "." + std::to_string(n) + file.extension().string();
}

enum class Claim { Done, Taken, Failed };

// Creates `info` holding `text`, never over a file of that name, and never
// seen half written: the text is written and flushed in a temporary, which
// is then linked under the name. File systems without hard links get it
// created with O_EXCL and written in place.
Claim claimInfo(const fs::path &info, const std::string &text, std::string &error)
{
    std::string temporary = (info.parent_path() / ("." + info.filename().string() + ".XXXXXX")).string();
    UniqueFd tmp(::mkostemp(temporary.data(), O_CLOEXEC));
    if (tmp.fd < 0) {
        error = "Cannot write in " + info.parent_path().string() + ": " + fileio::osError(errno);
        return Claim::Failed;
    }
    ::fchmod(tmp.fd, 0600);
    if (!writeAll(tmp.fd, text) || ::fsync(tmp.fd) != 0) {
        error = "Cannot write " + info.string() + ": " + fileio::osError(errno);
        ::unlink(temporary.c_str());
        return Claim::Failed;
    }
    const int linked = ::link(temporary.c_str(), info.c_str());
    const int linkError = errno;
    ::unlink(temporary.c_str());
    if (linked == 0)
        return Claim::Done;
    if (linkError == EEXIST)
        return Claim::Taken;
    if (linkError != EPERM && linkError != EOPNOTSUPP && linkError != ENOSYS && linkError != EMLINK) {
        error = "Cannot write " + info.string() + ": " + fileio::osError(linkError);
        return Claim::Failed;
    }
    UniqueFd direct(::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (direct.fd < 0) {
        if (errno == EEXIST)
            return Claim::Taken;
        error = "Cannot write " + info.string() + ": " + fileio::osError(errno);
        return Claim::Failed;
    }
    if (!writeAll(direct.fd, text) || ::fsync(direct.fd) != 0) {
        error = "Cannot write " + info.string() + ": " + fileio::osError(errno);
        ::unlink(info.c_str());
        return Claim::Failed;
    }
    return Claim::Done;
}

// Renames `from` to `to` only where nothing is at `to`.
int renameNoReplace(const fs::path &from, const fs::path &to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without the flag: the look before is all there is.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Puts `path` into the Trash: `move` renames it into `files` (or answers
// the error number), after its information file is in place.
template <typename Move>
std::optional<Trashed> trash(const fs::path &path, std::string &error, const Move &move)
{
    const auto folder = trashFor(path, error);
    if (!folder)
        return std::nullopt;
    const std::string recorded = folder->top.empty() ? path.string() : path.lexically_relative(folder->top).string();
    const std::string text =
        "[Trash Info]\nPath=" + encodePath(recorded) + "\nDeletionDate=" + deletionDate() + "\n";
    const fs::path files = folder->folder / "files";
    const fs::path infos = folder->folder / "info";
    for (int n = 1; n <= kMostNames; ++n) {
        const std::string name = nameFor(path, n);
        const fs::path target = files / name;
        if (fileio::hasEntry(target))
            continue;
        const fs::path info = infos / (name + ".trashinfo");
        switch (claimInfo(info, text, error)) {
        case Claim::Taken:
            continue;
        case Claim::Failed:
            return std::nullopt;
        case Claim::Done:
            break;
        }
        syncFolder(infos);
        const int moved = move(target);
        if (moved == EEXIST) {
            ::unlink(info.c_str());
            continue;
        }
        if (moved != 0) {
            ::unlink(info.c_str());
            error = "Cannot move " + path.string() + " to the Trash: " + fileio::osError(moved);
            return std::nullopt;
        }
        syncFolder(files);
        return Trashed{target, info};
    }
    error = "The Trash holds too many files named " + path.filename().string();
    return std::nullopt;
}

} // namespace

fs::path homeTrash()
{
    return xdg::dataHome() / "Trash";
}

std::string encodePath(const std::string &path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/') {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
    }
    return out;
}

std::optional<Trashed> moveToTrash(const fs::path &path, std::string &error)
{
    auto trashed = trash(path, error, [&path](const fs::path &target) { return renameNoReplace(path, target); });
    if (trashed)
        syncFolder(path.parent_path());
    return trashed;
}

std::optional<Trashed> copyToTrash(const fs::path &path, const std::string &bytes, std::string &error)
{
    return trash(path, error, [&bytes, &path](const fs::path &target) {
        // Written beside `files` (in the Trash folder itself, which no file
        // manager lists) and flushed, then renamed in whole.
        std::string temporary = (target.parent_path().parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
        UniqueFd tmp(::mkostemp(temporary.data(), O_CLOEXEC));
        if (tmp.fd < 0)
            return errno;
        struct stat original {};
        ::fchmod(tmp.fd, ::stat(path.c_str(), &original) == 0 ? (original.st_mode & 0777) : 0600);
        if (!writeAll(tmp.fd, bytes) || ::fsync(tmp.fd) != 0) {
            const int failed = errno;
            ::unlink(temporary.c_str());
            return failed;
        }
        const int renamed = renameNoReplace(temporary, target);
        if (renamed != 0)
            ::unlink(temporary.c_str());
        return renamed;
    });
}

} // namespace morvanta::trash
