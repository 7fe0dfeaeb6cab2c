/*
 * Turns a saved case into its fixed-size disk record and back, and converts names between UTF-8
 * and Windows-1252. encodeCase and decodeCase use the same offsets, so a change to one needs the
 * same change in the other. They copy the name's bytes as they stand: a UTF-8 name has to pass
 * through nameToFileBytes before encoding, and nameFromFileBytes after decoding. Both of these go
 * through convertName.
 */
#include "caserecord.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <string_view>

namespace herdcalc {

RecordBytes encodeCase(const TCaseRecord& record) {
    RecordBytes bytes{};
    const size_t length = std::min(record.caseName.size(), kMaxNameBytes);
    bytes[0] = static_cast<uint8_t>(length);
    std::copy_n(record.caseName.begin(), length, bytes.begin() + 1);
    for (int i = 0; i < kInputCount; ++i) {
        // Unsigned, so that the shifts below split a negative number cleanly: -2 is 0xFFFFFFFE and
        // is stored as FE FF FF FF. The last of the 22 positions ends at 32 + 4 * 22 = 120, the
        // record's size.
        const auto value = static_cast<uint32_t>(record.positions[i]);
        for (int b = 0; b < 4; ++b)
            bytes[32 + 4 * i + b] = static_cast<uint8_t>(value >> (8 * b));
    }
    return bytes;
}

TCaseRecord decodeCase(const uint8_t* bytes) {
    TCaseRecord record;
    const size_t length = std::min<size_t>(bytes[0], kMaxNameBytes);
    record.caseName.assign(reinterpret_cast<const char*>(bytes + 1), length);
    for (int i = 0; i < kInputCount; ++i) {
        uint32_t value = 0;
        for (int b = 0; b < 4; ++b)
            value |= static_cast<uint32_t>(bytes[32 + 4 * i + b]) << (8 * b);
        record.positions[i] = static_cast<int32_t>(value);
    }
    return record;
}

namespace {

// Length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// ASCII as it is, every other character "?".
std::string asciiOf(const std::string& text, bool fromUtf8) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        out += lead < 0x80 ? static_cast<char>(lead) : '?';
        // The minimum stops a sequence cut off by the end of the text from moving past it.
        at += fromUtf8 ? std::min(text.size() - at, utf8Length(lead)) : 1;
    }
    return out;
}

} // namespace

std::string convertName(const std::string& text, const char* from, const char* to) {
    const bool fromUtf8 = std::string_view(from) == "UTF-8";
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return asciiOf(text, fromUtf8);
    std::string out;
    char buffer[256];
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr - buffer);
        // E2BIG means only that the buffer is full: the loop goes round again with the input that
        // is left. After another error, iconv leaves the input at the character it could not
        // convert, which is skipped whole so that it gives one "?".
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            const size_t skip =
                fromUtf8 ? std::min(inLeft, utf8Length(static_cast<unsigned char>(*in))) : 1;
            in += skip;
            inLeft -= skip;
            out += '?';
        }
    }
    iconv_close(cd);
    return out;
}

std::string nameToFileBytes(const std::string& utf8) {
    return convertName(utf8, "UTF-8", "WINDOWS-1252");
}

std::string nameFromFileBytes(const std::string& bytes) {
    return convertName(bytes, "WINDOWS-1252", "UTF-8");
}

} // namespace herdcalc
