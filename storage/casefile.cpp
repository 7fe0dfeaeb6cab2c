#include "casefile.h"

#include "filewrite.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace herdcalc {

namespace {
// Records read at a time when listing.
constexpr RecordNumber kChunkRecords = 1024;
// Records moved at a time by a delete: 1 MB and two system calls a block.
constexpr RecordNumber kMoveRecords = 8738;
// How often a lock held by another program is tried again.
constexpr std::chrono::milliseconds kLockRetry{20};
// Times an append or delete follows the name to a new file before it gives up.
constexpr int kFollowAttempts = 8;

off_t offsetOf(RecordNumber n) {
    return static_cast<off_t>(n) * static_cast<off_t>(kRecordSize);
}
} // namespace

// An advisory lock held on the open file for the run of one operation.
class CaseFile::Lock {
public:
    explicit Lock(const CaseFile& file) : m_file(file) {}
    Lock(const CaseFile& file, int operation) : m_file(file) { acquire(operation); }
    ~Lock() { release(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    // Another program may hold the file locked for any time: it is tried
    // again for a short while, and then the operation is refused unchanged.
    void acquire(int operation) {
        release();
        const auto deadline = std::chrono::steady_clock::now() + m_file.m_lockWait;
        while (::flock(m_file.m_fd, operation | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) m_file.fail("cannot lock", errno);
            if (std::chrono::steady_clock::now() >= deadline) m_file.failInUse();
            if (m_file.m_lockWaiter)
                m_file.m_lockWaiter(kLockRetry);
            else
                std::this_thread::sleep_for(kLockRetry);
        }
        m_fd = m_file.m_fd;
    }
    void release() {
        if (m_fd >= 0) ::flock(m_fd, LOCK_UN);
        m_fd = -1;
    }

private:
    const CaseFile& m_file;
    int m_fd = -1;
};

CaseFile::CaseFile(std::string path) : m_path(std::move(path)) {}

CaseFile::~CaseFile() {
    if (m_fd >= 0) ::close(m_fd);
}

void CaseFile::fail(const std::string& what, int error) const {
    throw CaseFileError(m_path + ": " + what +
                        (error ? std::string(": ") + std::strerror(error) : ""));
}

void CaseFile::failInUse() const {
    const size_t slash = m_path.rfind('/');
    const std::string name = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
    throw CaseFileInUse(name + " is in use by another program; try again.");
}

void CaseFile::requireOpen() const {
    if (m_fd < 0) fail("file not open", 0);
}

// Opening never waits on a special file (a FIFO waits for a writer): it is
// opened without blocking and refused unless it is a plain file.
int CaseFile::openRegular(int flags) const {
    const int fd = ::open(m_path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return fd;
    struct stat st;
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else if (!S_ISREG(st.st_mode))
        error = -1;
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        error = errno;
    if (error == 0) return fd;
    ::close(fd);
    if (error < 0) fail("cannot open: not a regular file", 0);
    fail("cannot open", error);
}

int CaseFile::openByName() const {
    int fd = openRegular(O_RDWR);
    if (fd < 0 && errno == ENOENT) {
        // O_EXCL: creating never replaces a file that appeared meanwhile.
        fd = openRegular(O_RDWR | O_CREAT | O_EXCL);
        if (fd < 0 && errno == EEXIST) fd = openRegular(O_RDWR);
    }
    if (fd < 0) fail("cannot open", errno);
    return fd;
}

void CaseFile::openCaseFile() {
    if (m_fd >= 0) closeCaseFile();
    m_fd = openByName();
    m_readOnly = false;
}

bool CaseFile::openForReading() {
    if (m_fd >= 0) closeCaseFile();
    const int fd = openRegular(O_RDONLY);
    if (fd < 0 && errno == ENOENT) return false;
    if (fd < 0) fail("cannot open", errno);
    m_fd = fd;
    m_readOnly = true;
    return true;
}

void CaseFile::requireWritable() const {
    requireOpen();
    if (m_readOnly) fail("opened for reading only", 0);
}

// Leaves `lock` holding the exclusive lock on the file that the name names
// now: when the open file was deleted or replaced, the name is opened again
// (created empty where it is gone, as "Files" does).
void CaseFile::lockTheNamedFile(Lock& lock) {
    for (int attempt = 0; attempt < kFollowAttempts; ++attempt) {
        lock.acquire(LOCK_EX);
        struct stat open, named;
        if (::fstat(m_fd, &open) != 0) fail("cannot query the file", errno);
        if (::stat(m_path.c_str(), &named) == 0) {
            if (named.st_dev == open.st_dev && named.st_ino == open.st_ino) return;
        } else if (errno != ENOENT) {
            fail("cannot query the file", errno);
        }
        lock.release();
        const int fd = openByName();
        ::close(m_fd);
        m_fd = fd;
    }
    fail("the file keeps being replaced", 0);
}

RecordNumber CaseFile::countRecords() const {
    struct stat st;
    if (::fstat(m_fd, &st) != 0) fail("cannot query the size", errno);
    return st.st_size / static_cast<off_t>(kRecordSize);
}

RecordNumber CaseFile::caseCount() const {
    requireOpen();
    const Lock lock(*this, LOCK_SH);
    return countRecords();
}

void CaseFile::readAt(off_t offset, uint8_t* bytes, size_t length) const {
    size_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(m_fd, bytes + done, length - done, offset + done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail("cannot read", errno);
        if (got == 0) fail("read beyond end of file", 0);
        done += static_cast<size_t>(got);
    }
}

void CaseFile::writeAt(off_t offset, const uint8_t* bytes, size_t length) {
    size_t done = 0;
    while (done < length) {
        const ssize_t put = ::pwrite(m_fd, bytes + done, length - done, offset + done);
        if (put < 0 && errno == EINTR) continue;
        // Past the file-size limit the write fails with EFBIG: as full as a full disk.
        if (put < 0) fail(writeFailureReason(errno), 0);
        if (put == 0) fail(writeFailureReason(ENOSPC), 0);
        done += static_cast<size_t>(put);
    }
}

void CaseFile::flush() {
    if (::fdatasync(m_fd) != 0) fail("cannot write to disk", errno);
}

TCaseRecord CaseFile::readCase(RecordNumber n) const {
    requireOpen();
    const Lock lock(*this, LOCK_SH);
    if (n < 0 || n >= countRecords()) fail("read beyond end of file", 0);
    uint8_t bytes[kRecordSize];
    readAt(offsetOf(n), bytes, kRecordSize);
    return decodeCase(bytes);
}

// Calls visit(n, bytes) for records 0 to count - 1 until it returns false.
void CaseFile::scanRecords(RecordNumber count,
                           const std::function<bool(RecordNumber, const uint8_t*)>& visit) const {
    std::vector<uint8_t> chunk(kChunkRecords * kRecordSize);
    for (RecordNumber first = 0; first < count; first += kChunkRecords) {
        const RecordNumber records = std::min(kChunkRecords, count - first);
        readAt(offsetOf(first), chunk.data(), static_cast<size_t>(records) * kRecordSize);
        for (RecordNumber r = 0; r < records; ++r)
            if (!visit(first + r, chunk.data() + r * kRecordSize)) return;
    }
}

void CaseFile::scanNames(RecordNumber count,
                         const std::function<bool(RecordNumber, std::string)>& visit) const {
    scanRecords(count, [&visit](RecordNumber n, const uint8_t* record) {
        return visit(n, std::string(reinterpret_cast<const char*>(record + 1),
                                    std::min<size_t>(record[0], kMaxNameBytes)));
    });
}

// Called under the lock.
RecordNumber CaseFile::listableCount() const {
    const RecordNumber count = countRecords();
    if (count > kMaxListedCases)
        fail(std::to_string(count) + " records are more than the lists can show", 0);
    return count;
}

std::vector<TCaseRecord> CaseFile::readCases() const {
    requireOpen();
    const Lock lock(*this, LOCK_SH);
    const RecordNumber count = listableCount();
    std::vector<TCaseRecord> cases;
    cases.reserve(static_cast<size_t>(count));
    scanRecords(count, [&cases](RecordNumber, const uint8_t* record) {
        cases.push_back(decodeCase(record));
        return true;
    });
    return cases;
}

FileState fileStateOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
            static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

FileState CaseFile::openState() const {
    struct stat st;
    if (::fstat(m_fd, &st) != 0) fail("cannot query the file", errno);
    return {true, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
            static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

RecordBuffer CaseFile::readAllRecords(FileState* state) const {
    requireOpen();
    const Lock lock(*this, LOCK_SH);
    if (state) *state = openState();
    const size_t size = static_cast<size_t>(listableCount()) * kRecordSize;
    // Room for an eighth more, untouched until used: records added later
    // by other programs or by a save go in without moving the others.
    RecordBuffer bytes;
    bytes.reserve(size / 8 * 9);
    bytes.resize(size);
    readAt(0, bytes.data(), bytes.size());
    return bytes;
}

CaseListing CaseFile::readListing() const {
    return CaseListing(readAllRecords());
}

std::optional<RecordBuffer> CaseFile::readAppended(const ListingHead& known,
                                                   FileState* state) const {
    requireOpen();
    const Lock lock(*this, LOCK_SH);
    if (state) *state = openState();
    const auto count = static_cast<size_t>(listableCount());
    if (count < known.count) return std::nullopt;
    uint8_t record[kRecordSize];
    for (const auto& [n, bytes] : known.samples) {
        readAt(offsetOf(static_cast<RecordNumber>(n)), record, kRecordSize);
        if (std::memcmp(record, bytes.data(), kRecordSize) != 0) return std::nullopt;
    }
    RecordBuffer tail((count - known.count) * kRecordSize);
    readAt(offsetOf(static_cast<RecordNumber>(known.count)), tail.data(), tail.size());
    return tail;
}

std::vector<std::string> CaseFile::readCaseNames() const {
    requireOpen();
    const Lock lock(*this, LOCK_SH);
    const RecordNumber count = listableCount();
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(count));
    scanNames(count, [&names](RecordNumber, std::string name) {
        names.push_back(std::move(name));
        return true;
    });
    return names;
}

std::vector<RecordNumber> CaseFile::findCases(const std::string& name,
                                              const std::function<bool()>& keepGoing) const {
    requireOpen();
    const Lock lock(*this, LOCK_SH);
    std::vector<RecordNumber> found;
    bool stopped = false;
    scanNames(countRecords(), [&](RecordNumber n, const std::string& stored) {
        if (stored == name) found.push_back(n);
        if (keepGoing && n % 65536 == 0 && !keepGoing()) stopped = true;
        return !stopped;
    });
    if (stopped) throw CaseFileSearchCancelled();
    return found;
}

void CaseFile::appendCase(const TCaseRecord& record) {
    requireWritable();
    Lock lock(*this);
    lockTheNamedFile(lock);
    const RecordBytes bytes = encodeCase(record);
    m_beforeLastChange = openState();
    const off_t sizeBefore = static_cast<off_t>(m_beforeLastChange.size);
    try {
        writeAt(offsetOf(countRecords()), bytes.data(), kRecordSize);
        flush();
    } catch (const CaseFileError&) {
        // A failed save leaves no piece of a record behind: the file is cut
        // back to what it was, a whole number of records for other programs.
        if (::ftruncate(m_fd, sizeBefore) == 0) ::fdatasync(m_fd);
        throw;
    }
    m_lastChange = openState();
}

void CaseFile::removeRecord(RecordNumber n, RecordNumber count) {
    if (n < 0 || n >= count) fail("no record " + std::to_string(n) + " to delete", 0);
    m_beforeLastChange = openState();
    // The later records move down one place a block at a time, lowest first:
    // nothing is overwritten before it is copied, so a stop part-way leaves
    // at worst one record twice and never loses one.
    std::vector<uint8_t> block(static_cast<size_t>(std::min(kMoveRecords, count - n)) *
                               kRecordSize);
    for (RecordNumber first = n + 1; first < count; first += kMoveRecords) {
        const size_t length =
            static_cast<size_t>(std::min(kMoveRecords, count - first)) * kRecordSize;
        readAt(offsetOf(first), block.data(), length);
        writeAt(offsetOf(first - 1), block.data(), length);
    }
    if (::ftruncate(m_fd, offsetOf(count - 1)) != 0) fail("cannot cut", errno);
    flush();
    m_lastChange = openState();
}

void CaseFile::deleteCase(RecordNumber n) {
    requireWritable();
    Lock lock(*this);
    lockTheNamedFile(lock);
    removeRecord(n, countRecords());
}

std::optional<RecordNumber> CaseFile::deleteCaseNamed(const std::string& name,
                                                      RecordNumber occurrence) {
    requireWritable();
    Lock lock(*this);
    lockTheNamedFile(lock);
    const RecordNumber count = countRecords();
    std::optional<RecordNumber> found;
    RecordNumber seen = 0;
    scanNames(count, [&](RecordNumber n, const std::string& stored) {
        if (stored == name && ++seen == occurrence) found = n;
        return !found;
    });
    if (found) removeRecord(*found, count);
    return found;
}

void CaseFile::closeCaseFile() {
    requireOpen();
    const int fd = m_fd;
    m_fd = -1; // a failed close leaves the file closed as well
    if (::close(fd) != 0) fail("cannot close", errno);
}

void ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace herdcalc
