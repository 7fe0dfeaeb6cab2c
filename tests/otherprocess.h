// What another program does to the case file while a test runs: holds an
// exclusive lock on it (in a child process, which makes only system calls
// and lets go after ten seconds in any case, so that a test that waits for
// it fails instead of hanging), or limits the size a file may grow to.
#pragma once

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace herdcalc {

class ForeignLock {
public:
    // Returns once the other process holds the lock.
    explicit ForeignLock(const std::string& path) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(m_release) != 0) return;
        m_holder = ::fork();
        if (m_holder == 0) {
            const int fd = ::open(path.c_str(), O_RDWR);
            ::flock(fd, LOCK_EX);
            (void)!::write(ready[1], "x", 1);
            pollfd wait{m_release[0], POLLIN, 0};
            ::poll(&wait, 1, 10000);
            _exit(0);
        }
        char byte;
        m_held = m_holder > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~ForeignLock() { release(); }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;

    bool held() const { return m_held; }
    void release() {
        if (m_holder <= 0) return;
        (void)!::write(m_release[1], "x", 1);
        ::waitpid(m_holder, nullptr, 0);
        ::close(m_release[0]);
        ::close(m_release[1]);
        m_holder = -1;
        m_held = false;
    }

private:
    pid_t m_holder = -1;
    int m_release[2] = {-1, -1};
    bool m_held = false;
};

// RLIMIT_FSIZE for this process while it lives, SIGXFSZ ignored, so that a
// write past the limit fails with EFBIG as the program sees it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : m_handler(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_handler)(int);
};

} // namespace herdcalc
