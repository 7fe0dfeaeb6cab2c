// The case file's records as the lists show them: in file order, each by its
// name, and a name that several records bear told apart by the record's
// place among them ("Dry year (1)", "Dry year (2)"). Holds the records' own
// 120 bytes and a hash of each name, so that a listing of a million cases
// costs about the file's size, and a record saved or deleted by the program
// itself updates it in place instead of a new reading of the file.
#pragma once

#include "caserecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace herdcalc {

// An allocator that leaves new bytes as they are: a buffer that a read
// fills at once is not written with zeros first.
template <class T> struct UninitializedAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UninitializedAllocator<U>; };
    UninitializedAllocator() = default;
    template <class U> UninitializedAllocator(const UninitializedAllocator<U>&) {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using RecordBuffer = std::vector<uint8_t, UninitializedAllocator<uint8_t>>;

class CaseListing;

// What tells that a file still begins with a listing's records: their
// count and a sample of them (64 spread over them, and the last). A copy,
// so that another thread can check the file while the listing changes.
struct ListingHead {
    size_t count = 0;
    std::vector<std::pair<size_t, RecordBytes>> samples;
    static ListingHead of(const CaseListing& listing);
};

class CaseListing {
public:
    CaseListing() = default;
    // Whole records, in file order.
    explicit CaseListing(RecordBuffer recordBytes);

    size_t size() const { return m_occurrence.size(); }
    bool empty() const { return m_occurrence.empty(); }
    // The name as the file holds it (single bytes).
    std::string nameBytes(size_t n) const { return std::string(nameAt(n)); }
    TCaseRecord record(size_t n) const;
    const uint8_t* recordBytes(size_t n) const { return m_bytes.data() + n * kRecordSize; }
    // 0 for a name that this record alone bears; otherwise k for the k-th
    // record of its name, counted from 1 in file order.
    uint32_t occurrence(size_t n) const { return m_occurrence[n]; }
    // The name in UTF-8, with " (k)" after a name that several records bear.
    std::string label(size_t n) const;
    // The record listed as the occurrence-th of that name (0 or 1 for the
    // first); size() when there is none.
    size_t find(const std::string& nameBytes, uint32_t occurrence) const;

    // In place, as the file changed by the program's own save or delete.
    // Each returns the records whose number (occurrence) changed with it.
    std::vector<size_t> append(const uint8_t* record);
    std::vector<size_t> appendAll(const uint8_t* records, size_t count);
    std::vector<size_t> remove(size_t n);

private:
    std::string_view nameAt(size_t n) const;
    // The records of this name, in file order.
    std::vector<size_t> recordsNamed(std::string_view name, uint32_t hash) const;
    void renumber(const std::vector<size_t>& sameName, std::vector<size_t>& changed);

    RecordBuffer m_bytes;
    std::vector<uint32_t> m_hash; // of each record's name
    std::vector<uint32_t> m_occurrence;
};

} // namespace herdcalc
