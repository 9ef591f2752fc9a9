#pragma once

// Temporaries of writes as tests lay them out: aged by hand, or held as a
// write under way holds its own.

#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvanta::testing {

// Puts the modification time of `path` (a symbolic link itself, not what it
// points to) `age` into the past.
inline bool makeOld(const std::filesystem::path &path, std::chrono::seconds age = std::chrono::hours(1))
{
    timespec times[2] {};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= static_cast<time_t>(age.count());
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// Holds `path` open with an exclusive lock, as a write that is still under
// way holds its temporary, for the lifetime of the object.
class HeldLikeAWrite {
public:
    explicit HeldLikeAWrite(const std::filesystem::path &path) : m_fd(::open(path.c_str(), O_RDWR | O_CLOEXEC))
    {
        m_locked = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldLikeAWrite()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HeldLikeAWrite(const HeldLikeAWrite &) = delete;
    HeldLikeAWrite &operator=(const HeldLikeAWrite &) = delete;

    bool locked() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};

// Whether someone holds a lock on `path` that a shared lock cannot join:
// asked through a file description of its own, as another process would.
inline bool lockedElsewhere(const std::filesystem::path &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool refused = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return refused;
}

} // namespace morvanta::testing
