#include "caselisting.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace herdcalc {

namespace {

std::string_view nameIn(const uint8_t* record) {
    return {reinterpret_cast<const char*>(record + 1), std::min<size_t>(record[0], kMaxNameBytes)};
}

// FNV-1a: names that differ almost never share a hash, and those that do
// are still told apart by their bytes.
uint32_t hashOf(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name)
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash;
}

// Least significant digit first, 11 bits a pass; a pass whose digit is the
// same in every key is skipped.
void radixSort(std::vector<uint64_t>& keys) {
    constexpr int kBits = 11;
    constexpr size_t kBuckets = size_t{1} << kBits;
    std::vector<uint64_t> scratch(keys.size());
    std::array<size_t, kBuckets> counts;
    for (int shift = 0; shift < 64 && !keys.empty(); shift += kBits) {
        counts.fill(0);
        for (uint64_t key : keys)
            ++counts[(key >> shift) & (kBuckets - 1)];
        if (counts[(keys.front() >> shift) & (kBuckets - 1)] == keys.size()) continue;
        size_t total = 0;
        for (size_t& count : counts)
            total += std::exchange(count, total);
        for (uint64_t key : keys)
            scratch[counts[(key >> shift) & (kBuckets - 1)]++] = key;
        keys.swap(scratch);
    }
}

} // namespace

ListingHead ListingHead::of(const CaseListing& listing) {
    constexpr size_t kSamples = 64;
    ListingHead head{listing.size(), {}};
    for (size_t k = 0; k <= kSamples && !listing.empty(); ++k) {
        const size_t n = k == kSamples ? listing.size() - 1 : k * listing.size() / kSamples;
        RecordBytes bytes;
        std::copy_n(listing.recordBytes(n), kRecordSize, bytes.begin());
        head.samples.emplace_back(n, bytes);
    }
    return head;
}

CaseListing::CaseListing(RecordBuffer recordBytes) : m_bytes(std::move(recordBytes)) {
    const size_t count = m_bytes.size() / kRecordSize;
    const size_t room = m_bytes.capacity() / kRecordSize; // as the buffer was given
    m_hash.reserve(room);
    m_occurrence.reserve(room);
    m_hash.resize(count);
    m_occurrence.resize(count, 0);
    // Records of one name stand together once sorted by the name's hash and
    // then by place: each run of more than one is numbered in file order.
    std::vector<uint64_t> order(m_hash.size());
    for (size_t n = 0; n < m_hash.size(); ++n) {
        m_hash[n] = hashOf(nameAt(n));
        order[n] = (uint64_t{m_hash[n]} << 32) | n;
    }
    radixSort(order);
    std::vector<size_t> run;
    std::vector<size_t> changed;
    for (size_t start = 0; start < order.size();) {
        size_t end = start + 1;
        while (end < order.size() && (order[end] >> 32) == (order[start] >> 32))
            ++end;
        if (end - start > 1) {
            run.clear();
            for (size_t k = start; k < end; ++k)
                run.push_back(static_cast<uint32_t>(order[k]));
            // Names that share a hash but differ: each name apart.
            std::stable_sort(run.begin(), run.end(),
                             [this](size_t a, size_t b) { return nameAt(a) < nameAt(b); });
            for (size_t from = 0; from < run.size();) {
                size_t to = from + 1;
                while (to < run.size() && nameAt(run[to]) == nameAt(run[from]))
                    ++to;
                renumber({run.begin() + from, run.begin() + to}, changed);
                from = to;
            }
        }
        start = end;
    }
}

std::string_view CaseListing::nameAt(size_t n) const {
    return nameIn(recordBytes(n));
}

TCaseRecord CaseListing::record(size_t n) const {
    return decodeCase(recordBytes(n));
}

std::string CaseListing::label(size_t n) const {
    std::string text = nameFromFileBytes(nameBytes(n));
    if (m_occurrence[n] > 0) text += " (" + std::to_string(m_occurrence[n]) + ")";
    return text;
}

size_t CaseListing::find(const std::string& name, uint32_t occurrence) const {
    const uint32_t wanted = std::max<uint32_t>(occurrence, 1);
    const std::vector<size_t> named = recordsNamed(name, hashOf(name));
    return wanted <= named.size() ? named[wanted - 1] : size();
}

std::vector<size_t> CaseListing::recordsNamed(std::string_view name, uint32_t hash) const {
    std::vector<size_t> named;
    for (size_t n = 0; n < m_hash.size(); ++n)
        if (m_hash[n] == hash && nameAt(n) == name) named.push_back(n);
    return named;
}

// Numbers the records of one name (in file order) 1, 2, ... or 0 for one alone.
void CaseListing::renumber(const std::vector<size_t>& sameName, std::vector<size_t>& changed) {
    for (size_t k = 0; k < sameName.size(); ++k) {
        const auto number = sameName.size() > 1 ? static_cast<uint32_t>(k + 1) : 0u;
        if (m_occurrence[sameName[k]] != number) {
            m_occurrence[sameName[k]] = number;
            changed.push_back(sameName[k]);
        }
    }
}

std::vector<size_t> CaseListing::append(const uint8_t* record) {
    return appendAll(record, 1);
}

std::vector<size_t> CaseListing::appendAll(const uint8_t* records, size_t count) {
    // The records already listed under the names of the new ones, found in
    // one pass over the hashes, then the new records after them.
    const size_t first = size();
    std::unordered_map<uint32_t, std::vector<size_t>> byHash;
    for (size_t k = 0; k < count; ++k)
        byHash.try_emplace(hashOf(nameIn(records + k * kRecordSize)));
    for (size_t n = 0; n < first; ++n)
        if (const auto found = byHash.find(m_hash[n]); found != byHash.end())
            found->second.push_back(n);
    // Room for an eighth more when it runs out: appends stay cheap, and the
    // listing stays close to the file's size.
    const size_t bytes = m_bytes.size() + count * kRecordSize;
    if (bytes > m_bytes.capacity()) m_bytes.reserve(std::max(bytes, m_bytes.size() / 8 * 9));
    m_bytes.insert(m_bytes.end(), records, records + count * kRecordSize);
    for (size_t k = 0; k < count; ++k) {
        const uint32_t hash = hashOf(nameAt(first + k));
        m_hash.push_back(hash);
        m_occurrence.push_back(0);
        byHash[hash].push_back(first + k);
    }
    std::vector<size_t> changed;
    for (auto& [hash, named] : byHash) {
        // Names that share a hash but differ: each name apart, in file order.
        std::stable_sort(named.begin(), named.end(),
                         [this](size_t a, size_t b) { return nameAt(a) < nameAt(b); });
        for (size_t from = 0; from < named.size();) {
            size_t to = from + 1;
            while (to < named.size() && nameAt(named[to]) == nameAt(named[from]))
                ++to;
            renumber({named.begin() + from, named.begin() + to}, changed);
            from = to;
        }
    }
    std::erase_if(changed, [first](size_t n) { return n >= first; }); // new, not changed
    std::sort(changed.begin(), changed.end());
    return changed;
}

std::vector<size_t> CaseListing::remove(size_t n) {
    if (n >= size()) return {};
    const std::string name(nameAt(n));
    std::vector<size_t> named = recordsNamed(name, m_hash[n]);
    const auto at = static_cast<std::ptrdiff_t>(n * kRecordSize);
    m_bytes.erase(m_bytes.begin() + at, m_bytes.begin() + at + kRecordSize);
    m_hash.erase(m_hash.begin() + static_cast<std::ptrdiff_t>(n));
    m_occurrence.erase(m_occurrence.begin() + static_cast<std::ptrdiff_t>(n));
    std::erase(named, n);
    for (size_t& other : named)
        if (other > n) --other;
    std::vector<size_t> changed;
    renumber(named, changed);
    return changed;
}

} // namespace herdcalc
