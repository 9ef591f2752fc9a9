#include "RawFiles.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace morvanta::bench {

bool listJsonNames(const std::string &folder, std::vector<std::string> &names)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.size() > 5 && name.ends_with(".json"))
            names.emplace_back(name);
    }
    ::closedir(dir);
    return true;
}

namespace {

bool readOpened(int fd, std::string &text)
{
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t n = ::read(fd, text.data() + filled, text.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(filled);
    return true;
}

} // namespace

bool readWhole(const std::string &path, std::string &text)
{
    return readOpened(::open(path.c_str(), O_RDONLY | O_CLOEXEC), text);
}

} // namespace morvanta::bench
