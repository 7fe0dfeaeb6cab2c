// Writing files so that a failure never costs the user a file: the words
// every save uses for a failed write, and a save that leaves either the
// whole new file or the earlier one untouched.
#pragma once

#include <string>
#include <string_view>

namespace herdcalc {

// The reason a write failed: a full disk, a used-up quota and the file-size
// limit (ulimit -f) all read "disk full: ...", anything else "cannot write: ...".
std::string writeFailureReason(int error);

// Writes the bytes to a new file beside the target and renames it over the
// target once every byte has reached the disk; a symbolic link is followed,
// an earlier file keeps its permissions. Returns the reason of a failure,
// after which the earlier file (or the absence of one) is exactly as it was
// and no temporary file is left; empty on success.
std::string saveFileAtomically(const std::string& path, std::string_view bytes);

} // namespace herdcalc
