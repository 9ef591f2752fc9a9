#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace morvanta::trash {

// The desktop's Trash as the freedesktop.org Trash rules lay it out, so that
// the file manager lists what the program removed and can put it back:
//
// - a file on the file system of $XDG_DATA_HOME goes to the home Trash,
//   $XDG_DATA_HOME/Trash (made when missing, 0700), with the absolute path
//   it had in its information file;
// - a file on another file system goes to the Trash at the top of that file
//   system, $topdir/.Trash/$uid where an administrator made $topdir/.Trash
//   (a folder, not a link, with the sticky bit), else $topdir/.Trash-$uid
//   (made when missing), with its path from $topdir.
//
// Each trashed file is `files/NAME` with `info/NAME.trashinfo` beside it:
//
//   [Trash Info]
//   Path=/home/me/db/days/2025-03-14.json     (percent-encoded)
//   DeletionDate=2025-03-14T10:11:12           (local time)
//
// NAME is the file's own name, or "2025-03-14.2.json", ".3", ... when the
// Trash holds that name already: nothing in the Trash is ever replaced. The
// information file is claimed first and whole (written aside, flushed, then
// linked under its name, which fails where the name is taken), and only
// then is the file moved in: a crash leaves at worst an information file
// without a file, which file managers skip, never a trashed file that
// cannot be put back.

// The home Trash folder: $XDG_DATA_HOME/Trash.
std::filesystem::path homeTrash();

// What was put in the Trash: the file in its `files` folder and its
// information file.
struct Trashed {
    std::filesystem::path file;
    std::filesystem::path info;
};

// Moves the file at `path` (an absolute path) into the Trash of its file
// system. Answers nothing, with `error` set to the reason, when no Trash can
// be had there (none can be made, or the move fails); the file is then left
// where it is.
std::optional<Trashed> moveToTrash(const std::filesystem::path &path, std::string &error);

// Puts a copy of what the file at `path` holds now, `bytes`, into the Trash
// of its file system, as though that file had been trashed; the file itself
// stays. For a file about to be replaced, so that the version it replaces can
// be taken back from the Trash.
std::optional<Trashed> copyToTrash(const std::filesystem::path &path, const std::string &bytes,
                                   std::string &error);

// The path as an information file's Path= value: every byte but letters,
// digits, "-._~" and "/" as %XX.
std::string encodePath(const std::string &path);

} // namespace morvanta::trash
