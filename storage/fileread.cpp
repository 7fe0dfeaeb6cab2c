#include "fileread.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace herdcalc {

namespace {

FileRead failed(std::string reason) {
    FileRead read;
    read.failure = std::move(reason);
    return read;
}

FileRead cannotRead(int error) {
    return failed("cannot read: " + std::string(std::strerror(error)));
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

FileRead readRegularFile(const std::string& path, std::size_t mostBytes) {
    // Opened without waiting: a FIFO opens at once and is then refused.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) return cannotRead(errno);
    struct stat st;
    if (::fstat(file.fd, &st) != 0) return cannotRead(errno);
    if (!S_ISREG(st.st_mode)) return failed("it is not a regular file");
    if (static_cast<unsigned long long>(st.st_size) > mostBytes) {
        FileRead read = failed("it is larger than the limit");
        read.tooLarge = true;
        return read;
    }
    const int flags = ::fcntl(file.fd, F_GETFL);
    if (flags >= 0) ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK);

    // The file may grow while it is read: one byte past the limit is enough
    // to know it is too large.
    FileRead read;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return cannotRead(errno);
        }
        if (n == 0) break;
        read.bytes.append(chunk, static_cast<size_t>(n));
        if (read.bytes.size() > mostBytes) {
            FileRead large = failed("it is larger than the limit");
            large.tooLarge = true;
            return large;
        }
    }
    return read;
}

} // namespace herdcalc
