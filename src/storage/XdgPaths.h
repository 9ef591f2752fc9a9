#pragma once

#include <filesystem>

namespace morvanta::xdg {

// The folders of the XDG base directory rules that belong to this user on
// this computer. A variable that is unset, empty or not an absolute path is
// ignored, as the rules say, and the default under $HOME is used.

// $XDG_DATA_HOME, default ~/.local/share. The home Trash lives here.
std::filesystem::path dataHome();

// $XDG_STATE_HOME/morvanta, default ~/.local/state/morvanta: what belongs to
// this computer and is worth keeping across runs, never synced (snapshots).
std::filesystem::path stateFolder();

} // namespace morvanta::xdg
