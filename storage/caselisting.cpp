#include "caselisting.h"

#include <algorithm>
#include <numeric>
#include <string_view>

namespace herdcalc {

namespace {

std::string_view nameAt(const std::vector<uint8_t>& bytes, size_t n) {
    const uint8_t* record = bytes.data() + n * kRecordSize;
    return {reinterpret_cast<const char*>(record + 1), std::min<size_t>(record[0], kMaxNameBytes)};
}

} // namespace

CaseListing::CaseListing(std::vector<uint8_t> recordBytes)
    : m_bytes(std::move(recordBytes)), m_occurrence(m_bytes.size() / kRecordSize, 0) {
    // Records of one name stand together once sorted by name and then by
    // place: each run of more than one is numbered in file order.
    std::vector<uint32_t> order(m_occurrence.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
        const std::string_view left = nameAt(m_bytes, a);
        const std::string_view right = nameAt(m_bytes, b);
        return left != right ? left < right : a < b;
    });
    for (size_t start = 0; start < order.size();) {
        size_t end = start + 1;
        while (end < order.size() && nameAt(m_bytes, order[end]) == nameAt(m_bytes, order[start]))
            ++end;
        if (end - start > 1)
            for (size_t k = start; k < end; ++k)
                m_occurrence[order[k]] = static_cast<uint32_t>(k - start + 1);
        start = end;
    }
}

std::string CaseListing::nameBytes(size_t n) const {
    return std::string(nameAt(m_bytes, n));
}

TCaseRecord CaseListing::record(size_t n) const {
    return decodeCase(m_bytes.data() + n * kRecordSize);
}

std::string CaseListing::label(size_t n) const {
    std::string text = nameFromFileBytes(nameBytes(n));
    if (m_occurrence[n] > 0) text += " (" + std::to_string(m_occurrence[n]) + ")";
    return text;
}

size_t CaseListing::find(const std::string& name, uint32_t occurrence) const {
    const uint32_t wanted = std::max<uint32_t>(occurrence, 1);
    uint32_t seen = 0;
    for (size_t n = 0; n < size(); ++n)
        if (nameAt(m_bytes, n) == name && ++seen == wanted) return n;
    return size();
}

} // namespace herdcalc
