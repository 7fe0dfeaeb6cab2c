#include "filewrite.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace herdcalc {

namespace {

std::string systemText(int error) {
    return std::strerror(error);
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a save replaces: the target of a symbolic link, else the path.
std::string replacedFile(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// A new file beside the target, made with the umask's permissions as any
// new file of the user's; -1 with errno on failure.
int createBeside(const std::string& target, std::string& temporary) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + ".herdcalc-" + std::to_string(random() % 1000000000u);
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

std::string writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return writeFailureReason(errno);
        if (put == 0) return writeFailureReason(ENOSPC);
        done += static_cast<size_t>(put);
    }
    return {};
}

} // namespace

std::string writeFailureReason(int error) {
    switch (error) {
    case EFBIG:
        return "disk full: the file would exceed the size limit";
    case ENOSPC:
    case EDQUOT:
        return "disk full: " + systemText(error);
    default:
        return "cannot write: " + systemText(error);
    }
}

std::string saveFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string target = replacedFile(path);
    struct stat earlier;
    const bool replaces = ::stat(target.c_str(), &earlier) == 0;
    if (replaces && !S_ISREG(earlier.st_mode))
        return S_ISDIR(earlier.st_mode) ? systemText(EISDIR) : "not a regular file";

    std::string temporary;
    const int fd = createBeside(target, temporary);
    if (fd < 0) return systemText(errno);
    std::string failure;
    if (replaces && ::fchmod(fd, earlier.st_mode & 07777) != 0) failure = systemText(errno);
    if (failure.empty()) failure = writeAll(fd, bytes);
    // A full disk may show itself only when the data reach it.
    if (failure.empty() && ::fsync(fd) != 0) failure = writeFailureReason(errno);
    if (::close(fd) != 0 && failure.empty()) failure = writeFailureReason(errno);
    if (failure.empty() && ::rename(temporary.c_str(), target.c_str()) != 0)
        failure = "cannot replace the file: " + systemText(errno);
    if (!failure.empty()) {
        ::unlink(temporary.c_str());
        return failure;
    }
    // The rename itself reaches the disk with its folder; a folder that
    // cannot be synced still holds the whole file.
    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

} // namespace herdcalc
