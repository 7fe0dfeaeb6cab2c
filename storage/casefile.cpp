#include "casefile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace herdcalc {

namespace {
// Records read at a time when listing.
constexpr int kChunkRecords = 1024;
} // namespace

CaseFile::CaseFile(std::string path) : m_path(std::move(path)) {}

CaseFile::~CaseFile() {
    if (m_fd >= 0) ::close(m_fd);
}

void CaseFile::fail(const std::string& what, int error) const {
    throw CaseFileError(m_path + ": " + what +
                        (error ? std::string(": ") + std::strerror(error) : ""));
}

void CaseFile::requireOpen() const {
    if (m_fd < 0) fail("file not open", 0);
}

void CaseFile::openCaseFile() {
    if (m_fd >= 0) closeCaseFile();
    int fd = ::open(m_path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        // O_EXCL: creating never replaces a file that appeared meanwhile.
        fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) fd = ::open(m_path.c_str(), O_RDWR | O_CLOEXEC);
    }
    if (fd < 0) fail("cannot open", errno);
    m_fd = fd;
}

int CaseFile::caseCount() const {
    requireOpen();
    struct stat st;
    if (::fstat(m_fd, &st) != 0) fail("cannot query the size", errno);
    return static_cast<int>(st.st_size / static_cast<off_t>(kRecordSize));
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

void CaseFile::writeRecordBytes(int n, const uint8_t* bytes) {
    size_t done = 0;
    while (done < kRecordSize) {
        const ssize_t put = ::pwrite(m_fd, bytes + done, kRecordSize - done,
                                     static_cast<off_t>(n) * kRecordSize + done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) fail("cannot write", errno);
        if (put == 0) fail("disk full", 0);
        done += static_cast<size_t>(put);
    }
}

void CaseFile::cutTo(off_t size) {
    if (::ftruncate(m_fd, size) != 0) fail("cannot cut", errno);
}

void CaseFile::flush() {
    if (::fdatasync(m_fd) != 0) fail("cannot write to disk", errno);
}

TCaseRecord CaseFile::readCase(int n) const {
    requireOpen();
    if (n < 0 || n >= caseCount()) fail("read beyond end of file", 0);
    uint8_t bytes[kRecordSize];
    readAt(static_cast<off_t>(n) * kRecordSize, bytes, kRecordSize);
    return decodeCase(bytes);
}

std::vector<std::string> CaseFile::readCaseNames() const {
    const int count = caseCount();
    std::vector<std::string> names;
    names.reserve(count);
    std::vector<uint8_t> chunk(kChunkRecords * kRecordSize);
    for (int first = 0; first < count; first += kChunkRecords) {
        const int records = std::min(kChunkRecords, count - first);
        readAt(static_cast<off_t>(first) * kRecordSize, chunk.data(), records * kRecordSize);
        for (int r = 0; r < records; ++r) {
            const uint8_t* record = chunk.data() + r * kRecordSize;
            names.emplace_back(reinterpret_cast<const char*>(record + 1),
                               std::min<size_t>(record[0], kMaxNameBytes));
        }
    }
    return names;
}

std::vector<int> CaseFile::findCases(const std::string& name) const {
    const std::vector<std::string> names = readCaseNames();
    std::vector<int> found;
    for (int n = 0; n < static_cast<int>(names.size()); ++n)
        if (names[n] == name) found.push_back(n);
    return found;
}

void CaseFile::appendCase(const TCaseRecord& record) {
    const int count = caseCount();
    const RecordBytes bytes = encodeCase(record);
    writeRecordBytes(count, bytes.data());
    flush();
}

void CaseFile::deleteCase(int n) {
    const int count = caseCount();
    if (n < 0 || n >= count) fail("no record " + std::to_string(n) + " to delete", 0);
    uint8_t bytes[kRecordSize];
    for (int k = n + 1; k < count;
         ++k) { // lowest first: nothing is overwritten before it is copied
        readAt(static_cast<off_t>(k) * kRecordSize, bytes, kRecordSize);
        writeRecordBytes(k - 1, bytes);
    }
    cutTo(static_cast<off_t>(count - 1) * kRecordSize);
    flush();
}

void CaseFile::closeCaseFile() {
    requireOpen();
    const int fd = m_fd;
    m_fd = -1; // a failed close leaves the file closed as well
    if (::close(fd) != 0) fail("cannot close", errno);
}

} // namespace herdcalc
