#pragma once

#include <string>
#include <vector>

namespace morvanta::bench {

// Plain POSIX file reading with nothing on top, as the floor for the store.

// The names in `folder` ending in ".json" (longer than that), in the order the
// file system gives. Answers false when the folder cannot be opened.
bool listJsonNames(const std::string &folder, std::vector<std::string> &names);

// Reads the whole file at `path` into `text` (sized from fstat, one read in
// the usual case). Answers false when it cannot be opened.
bool readWhole(const std::string &path, std::string &text);

} // namespace morvanta::bench
