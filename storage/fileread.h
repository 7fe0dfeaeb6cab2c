// Reading a file the user names: only a regular file is opened for its
// bytes. A named pipe would block the window until some writer appears, a
// device could be endless, a folder has no bytes to read.
#pragma once

#include <cstddef>
#include <string>

namespace herdcalc {

struct FileRead {
    std::string bytes;
    // Why nothing was read ("it is not a regular file", "it is larger than
    // the limit", "cannot read: ..."); empty on success.
    std::string failure;
    bool tooLarge = false;
};

// The file's bytes when it is a regular file of at most mostBytes.
FileRead readRegularFile(const std::string& path, std::size_t mostBytes);

} // namespace herdcalc
