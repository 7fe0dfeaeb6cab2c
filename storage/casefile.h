// The case file: a plain sequence of 120-byte case records in save order,
// no header. One object owns the one handle on it. Every failure is raised
// as a CaseFileError that names the file and the reason; no write is buffered
// here, and each append or delete is flushed to the disk before it returns.
#pragma once

#include "caserecord.h"

#include <stdexcept>
#include <sys/types.h>
#include <string>
#include <vector>

namespace herdcalc {

class CaseFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CaseFile {
public:
    // A relative path lies in the working directory at the moment of opening.
    explicit CaseFile(std::string path = "herdcalc.dat");
    ~CaseFile();
    CaseFile(const CaseFile&) = delete;
    CaseFile& operator=(const CaseFile&) = delete;

    // Opens the file for reading and writing, creating it empty only where
    // none exists; an earlier handle is closed first.
    void openCaseFile();
    // Whole records only: a trailing fragment is not a record.
    int caseCount() const;
    TCaseRecord readCase(int n) const;
    std::vector<std::string> readCaseNames() const;
    // Record numbers of every record whose name equals byte for byte.
    std::vector<int> findCases(const std::string& name) const;
    // Writes at 120 x caseCount, over any trailing fragment.
    void appendCase(const TCaseRecord& record);
    // Moves every later record down by one, lowest first, then cuts the file.
    void deleteCase(int n);
    void closeCaseFile();

    bool isOpen() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }

private:
    void requireOpen() const;
    [[noreturn]] void fail(const std::string& what, int error) const;
    void readAt(off_t offset, uint8_t* bytes, size_t length) const;
    void writeRecordBytes(int n, const uint8_t* bytes);
    void cutTo(off_t size);
    void flush();

    std::string m_path;
    int m_fd = -1;
};

} // namespace herdcalc
