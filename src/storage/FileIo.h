#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace morvanta::fileio {

// The operating system's description of an error number, with the number,
// e.g. "No such file or directory (os error 2)".
std::string osError(int errnum);

// Whether there is anything at `path`, even a link that leads nowhere or a
// file that cannot be looked at: only a path with no entry at all (no such
// name, or a parent that is no folder) answers false. What is there may
// still fail to be read; it is never taken for a file that does not exist.
bool hasEntry(const std::filesystem::path &path);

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

// Replaces `path` with `bytes` so that a reader never sees half a file and a
// crash never damages the old one: a temporary file in the same folder
// (its name starts with '.' and never ends in ".json"), flushed to disk,
// renamed over the target, then the folder itself is flushed. A symbolic link
// at `path` is followed, so the file it points to is replaced.
// Answers the cause on failure; the old file is then untouched and no
// temporary file is left behind.
std::optional<std::string> replaceFile(const std::filesystem::path &path, const std::string &bytes);

// What replaceFileIf() found right before it would have put the new file in
// place.
enum class Precondition { Holds, Changed };

// replaceFile(), but `stillSame` is asked at the last moment before the
// rename (after the new bytes are on disk, so the slow part is behind it):
// when it answers false nothing is replaced, no temporary is left and
// `changed` is set. With `createOnly` the file must not exist: the rename
// refuses to replace one that appeared meanwhile (where the file system can
// tell), which also counts as changed.
std::optional<std::string> replaceFileIf(const std::filesystem::path &path, const std::string &bytes,
                                         const std::function<bool()> &stillSame, bool createOnly,
                                         bool &changed);

// Whether `name` is the temporary file of a replaceFile() that never
// finished (".<target>.tmp-" and six more characters): a write killed
// between creating it and renaming it over the target leaves one behind.
bool isLeftoverTemporary(std::string_view name);

// Removes the leftover temporary `folder`/`name` when it is a plain file last
// changed more than `minAge` ago. Younger ones may belong to a write still
// under way in another process, so they stay. Errors are ignored: the file
// is never read, it only takes room.
void removeStaleTemporary(const std::filesystem::path &folder, std::string_view name,
                          std::chrono::seconds minAge = std::chrono::minutes(10));

// Creates a folder with all missing parents; an existing folder is fine.
std::optional<std::string> createFolders(const std::filesystem::path &path);

} // namespace morvanta::fileio
