#include "XdgPaths.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace morvanta::xdg {

namespace fs = std::filesystem;

namespace {

fs::path homeFolder()
{
    if (const char *home = std::getenv("HOME"); home && *home == '/')
        return home;
    if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

fs::path fromEnvironment(const char *variable, const fs::path &fallback)
{
    if (const char *value = std::getenv(variable); value && *value == '/')
        return value;
    return homeFolder() / fallback;
}

} // namespace

fs::path dataHome()
{
    return fromEnvironment("XDG_DATA_HOME", ".local/share");
}

fs::path stateFolder()
{
    return fromEnvironment("XDG_STATE_HOME", ".local/state") / "morvanta";
}

} // namespace morvanta::xdg
