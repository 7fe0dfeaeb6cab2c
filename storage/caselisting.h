// The case file's records as the lists show them: in file order, each by its
// name, and a name that several records bear told apart by the record's
// place among them ("Dry year (1)", "Dry year (2)"). Holds the records' own
// 120 bytes, so that a listing of a million cases costs the file's size.
#pragma once

#include "caserecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace herdcalc {

class CaseListing {
public:
    CaseListing() = default;
    // Whole records, in file order.
    explicit CaseListing(std::vector<uint8_t> recordBytes);

    size_t size() const { return m_occurrence.size(); }
    bool empty() const { return m_occurrence.empty(); }
    // The name as the file holds it (single bytes).
    std::string nameBytes(size_t n) const;
    TCaseRecord record(size_t n) const;
    // 0 for a name that this record alone bears; otherwise k for the k-th
    // record of its name, counted from 1 in file order.
    uint32_t occurrence(size_t n) const { return m_occurrence[n]; }
    // The name in UTF-8, with " (k)" after a name that several records bear.
    std::string label(size_t n) const;
    // The record listed as the occurrence-th of that name (0 or 1 for the
    // first); size() when there is none.
    size_t find(const std::string& nameBytes, uint32_t occurrence) const;

private:
    std::vector<uint8_t> m_bytes;
    std::vector<uint32_t> m_occurrence;
};

} // namespace herdcalc
