#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace morvanta::fileio {

// The operating system's description of an error number, with the number,
// e.g. "No such file or directory (os error 2)".
std::string osError(int errnum);

// Reads a whole file. On failure answers nothing and sets `error` to the cause.
// A file that is not well-formed UTF-8 fails with a cause saying so.
std::optional<std::string> readUtf8File(const std::filesystem::path &path, std::string &error);

// Replaces `path` with `bytes` so that a reader never sees half a file and a
// crash never damages the old one: a temporary file in the same folder
// (its name starts with '.' and never ends in ".json"), flushed to disk,
// renamed over the target, then the folder itself is flushed. A symbolic link
// at `path` is followed, so the file it points to is replaced.
// Answers the cause on failure; the old file is then untouched and no
// temporary file is left behind.
std::optional<std::string> replaceFile(const std::filesystem::path &path, const std::string &bytes);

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
