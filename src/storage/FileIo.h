#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace morvanta::fileio {

// The operating system's description of an error number, with the number,
// e.g. "No such file or directory (os error 2)".
std::string osError(int errnum);

// An open file descriptor, closed when it goes.
struct UniqueFd {
    int fd = -1;
    explicit UniqueFd(int f) : fd(f) {}
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;
    ~UniqueFd();
    int release()
    {
        const int f = fd;
        fd = -1;
        return f;
    }
};

// Writes all of `bytes` to `fd`, again after an interruption; false (with
// errno set) when a write fails.
bool writeAll(int fd, std::string_view bytes);

// Makes the folder's entries durable (a new name or a rename in it), where
// the folder can be opened.
void syncFolder(const std::filesystem::path &folder);

// Whether there is anything at `path`, even a link that leads nowhere or a
// file that cannot be looked at: only a path with no entry at all (no such
// name, or a parent that is no folder) answers false. What is there may
// still fail to be read; it is never taken for a file that does not exist.
bool hasEntry(const std::filesystem::path &path);

// Reads a whole file's bytes, whatever they are. On failure (a folder among
// them) answers nothing and sets `error` to the cause.
std::optional<std::string> readFileBytes(const std::filesystem::path &path, std::string &error);

// Reads a whole file. On failure answers nothing and sets `error` to the cause.
// A file that is not well-formed UTF-8 fails with a cause saying so.
std::optional<std::string> readUtf8File(const std::filesystem::path &path, std::string &error);

// What tells one state of a file from another without reading it: a file
// replaced by rename gets another inode, one rewritten in place another size
// or modification time, and any change of the inode (even one that puts the
// old modification time back) another change time. Times in nanoseconds.
struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long modifiedNs = 0;
    long long changedNs = 0;

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// The identity of the file at `path` (symbolic links followed), or nothing
// when there is none; `error` is set when it exists but cannot be looked at.
std::optional<FileIdentity> identityOf(const std::filesystem::path &path, std::string *error = nullptr);

// The identity of the file `name` in the folder open as `folderFd`
// (symbolic links followed), or nothing when there is none or it cannot be
// looked at.
std::optional<FileIdentity> identityAt(int folderFd, const char *name);

// Reads a whole file like readUtf8File and gives the identity of the file
// that was read (taken from the open file, so it belongs to these bytes even
// when the path is replaced meanwhile).
std::optional<std::string> readUtf8File(const std::filesystem::path &path, std::string &error,
                                        FileIdentity &identity);

// The temporary file of a write of the file named T is
// "~syncthing~" + T + "." + six letters or digits + ".tmp". Sync clients
// leave such a name alone by their default rules, so a write under way never
// travels to the other computers: Dropbox and the Nextcloud and ownCloud
// desktop clients skip names that start with "~" and end in ".tmp", the
// OneDrive client for Linux and Insync those that end in ".tmp", and
// Syncthing (which skips nothing else by default) every name that starts
// with "~syncthing~", its own temporaries' prefix. The name never ends in
// ".json", so no listing takes it for a record.
inline constexpr std::string_view temporaryPrefix = "~syncthing~";
inline constexpr std::string_view temporarySuffix = ".tmp";
// How much longer a temporary's name is than its target's, in bytes.
inline constexpr std::size_t temporaryNameExtra = temporaryPrefix.size() + 1 + 6 + temporarySuffix.size();
// The longest file name replaceFile() can write, in bytes: its temporary's
// name must still be one the file system takes (NAME_MAX, 255 bytes).
inline constexpr std::size_t longestReplaceableName = 255 - temporaryNameExtra;

// Replaces `path` with `bytes` so that a reader never sees half a file and a
// crash never damages the old one: a temporary file in the same folder
// (named as above), flushed to disk, renamed over the target, then the
// folder itself is flushed. The write holds an exclusive lock (flock) on its
// temporary until it is renamed or removed, which tells removeStaleTemporary
// in any process that the write is under way. A symbolic link at `path` is
// followed, so the file it points to is replaced.
// Answers the cause on failure; the old file is then untouched and no
// temporary file is left behind.
std::optional<std::string> replaceFile(const std::filesystem::path &path, const std::string &bytes);

// replaceFile(), but `stillSame` is asked at the last moment before the
// rename (after the new bytes are on disk, so the slow part is behind it):
// when it answers false nothing is replaced, no temporary is left and
// `changed` is set. With `createOnly` the file must not exist: the rename
// refuses to replace one that appeared meanwhile (where the file system can
// tell), which also counts as changed.
std::optional<std::string> replaceFileIf(const std::filesystem::path &path, const std::string &bytes,
                                         const std::function<bool()> &stillSame, bool createOnly,
                                         bool &changed);

// The name of the file that `name` is a temporary of, when `name` is one
// that replaceFile() makes (see temporaryPrefix) or that earlier versions
// made (".<target>.tmp-" and six letters or digits); nothing otherwise. A
// write killed between creating its temporary and renaming it over the
// target leaves the temporary behind.
std::optional<std::string_view> temporaryTarget(std::string_view name);

// How long a temporary must be left unwritten before removeStaleTemporary
// takes its writer for gone where locks cannot tell (one minute).
inline constexpr std::chrono::seconds temporaryGraceTime = std::chrono::minutes(1);

// Removes `folder`/`name` when it is a temporary left behind by a write that
// died: a name temporaryTarget() knows, a plain file (not a folder or a
// symbolic link), on which no write holds its lock, and not written for
// `minAge`. The lock keeps the temporary of a write under way on this
// computer (and on others where the file system carries locks between
// computers, as NFS and SMB usually do), however long the write takes; the
// age keeps it where locks do not tell (a FUSE mount such as sshfs shared by
// two computers, a copy brought by a sync client that does not skip the
// name, NFS, which turns these locks into per-process ones, within one
// process):
// a write touches its temporary with every block it writes, and then only
// flushes and renames it. The file is removed while holding the lock
// itself: a write that has made its temporary but not locked it yet finds it
// gone once it holds the lock, and makes another. Errors are ignored: the
// file is never read, it only takes room. Answers whether it was removed.
bool removeStaleTemporary(const std::filesystem::path &folder, std::string_view name,
                          std::chrono::seconds minAge = temporaryGraceTime);

// Creates a folder with all missing parents; an existing folder is fine.
std::optional<std::string> createFolders(const std::filesystem::path &path);

} // namespace morvanta::fileio
