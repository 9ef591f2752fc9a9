#include "StateFolder.h"

#include <QDir>

namespace morvanta {

namespace fs = std::filesystem;

std::optional<fs::path> stateFolder()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!state.isEmpty() && QDir::isAbsolutePath(state))
        return fs::path(state.toStdString()) / "morvanta";
    const QString home = QDir::homePath();
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        return std::nullopt;
    return fs::path(home.toStdString()) / ".local" / "state" / "morvanta";
}

} // namespace morvanta
