#pragma once

#include <QString>

namespace morvanta {

// The operating system the program runs on, as one short name:
// "windows", "macos" or "linux".
class OsInfo {
public:
    virtual ~OsInfo() = default;
    virtual QString platformName() const = 0;
};

} // namespace morvanta
