#pragma once

#include "OsInfo.h"

namespace morvanta {

// The operating system this program was built for. Every Unix other than
// macOS counts as "linux".
class SystemOsInfo : public OsInfo {
public:
    QString platformName() const override;
};

} // namespace morvanta
