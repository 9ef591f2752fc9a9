#pragma once

#include <filesystem>
#include <optional>

namespace morvanta {

// The folder of what belongs to this computer alone and is never synced:
// $XDG_STATE_HOME/morvanta, or ~/.local/state/morvanta when XDG_STATE_HOME is
// unset, empty or not an absolute path (the XDG base directory rules).
// Worked out afresh at every call; nothing when there is no home folder
// either. The folder itself is not made here.
std::optional<std::filesystem::path> stateFolder();

} // namespace morvanta
