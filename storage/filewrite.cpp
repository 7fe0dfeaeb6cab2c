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

// The file a save replaces: the end of a chain of symbolic links (whether
// or not that file exists yet, a relative link read from its own folder),
// else the path.
std::string replacedFile(const std::string& path) {
    std::string file = path;
    for (int links = 0; links < 40; ++links) { // as many as the system follows
        struct stat st;
        if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return file;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(file.c_str(), target, sizeof target - 1);
        if (length < 0) return file;
        const std::string next(target, static_cast<size_t>(length));
        file = next.front() == '/' ? next : folderOf(file) + "/" + next;
    }
    return file;
}

// A new file beside the target, made with the umask's permissions as any
// new file of the user's; -1 with errno on failure. Its name is short and
// hidden (".herdcalc-" and nine digits), so that a target whose name is as
// long as a name may be still gets one.
int createBeside(const std::string& target, std::string& temporary) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folderOf(target) + "/.herdcalc-" + std::to_string(random() % 1000000000u);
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
