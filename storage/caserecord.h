// One saved case and its 120-byte form in the case file: a length byte, 30
// name bytes, one filler byte and the 22 positions as little-endian signed
// 32-bit integers from offset 32.
#pragma once

#include "inputset.h"

#include <array>
#include <cstdint>
#include <string>

namespace herdcalc {

constexpr size_t kRecordSize = 120;
constexpr size_t kMaxNameBytes = 30;

struct TCaseRecord {
    std::string caseName; // single-byte characters (Windows-1252), at most 30 of them on disk
    TInputSet positions;
    bool operator==(const TCaseRecord&) const = default;
};

using RecordBytes = std::array<uint8_t, kRecordSize>;

// A longer name is cut to its first 30 bytes; filler bytes are zero.
RecordBytes encodeCase(const TCaseRecord& record);

// Filler is ignored; a length byte above 30 takes the 30 stored bytes.
TCaseRecord decodeCase(const uint8_t* bytes);

// Names between the program's UTF-8 and the file's single bytes. Characters
// outside Windows-1252 become "?"; so do the five bytes it leaves undefined.
std::string nameToFileBytes(const std::string& utf8);
std::string nameFromFileBytes(const std::string& bytes);
// The same between two of iconv's encodings. Where the conversion is not
// available, ASCII passes and every other character becomes "?": a name
// never takes more bytes on disk than it has characters.
std::string convertName(const std::string& text, const char* from, const char* to);

} // namespace herdcalc
