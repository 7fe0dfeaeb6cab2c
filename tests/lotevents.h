// Events of a lot written as a producer would say them: "100 head at 450
// lb and $2.50/lb on 1 Apr 2026". Amounts in the lot book's units (cents,
// hundredths of a lb, ten-thousandths of a dollar, hundredths of a percent).
#pragma once

#include "lot.h"

#include <string>

namespace herdcalc::testing {

inline LotEvent eventOn(EventKind kind, CalendarDate date) {
    LotEvent e;
    e.kind = kind;
    e.date = date;
    return e;
}

// Average pay weight in whole lb, price per lb in cents.
inline LotEvent purchaseOf(CalendarDate date, int64_t head, int64_t poundsEach, int64_t centsPerLb,
                           int64_t shrinkHundredths = 0) {
    LotEvent e = eventOn(EventKind::Purchase, date);
    e.head = head;
    e.weightForm = WeightForm::Average;
    e.weight = poundsEach * 100;
    e.priceUnit = PriceUnit::PerLb;
    e.price = centsPerLb * 100;
    e.shrink = shrinkHundredths;
    return e;
}

inline LotEvent saleOf(CalendarDate date, int64_t head, int64_t hundredthsLbEach,
                       int64_t centsPerLb, int64_t shrinkHundredths = 0,
                       int64_t commissionHundredths = 0, int64_t freightCents = 0) {
    LotEvent e = eventOn(EventKind::SaleDraft, date);
    e.head = head;
    e.weightForm = WeightForm::Average;
    e.weight = hundredthsLbEach;
    e.priceUnit = PriceUnit::PerLb;
    e.price = centsPerLb * 100;
    e.shrink = shrinkHundredths;
    e.commissionRate = commissionHundredths;
    e.freight = freightCents;
    return e;
}

inline LotEvent costOf(CalendarDate date, CostCategory category, int64_t cents) {
    LotEvent e = eventOn(EventKind::Cost, date);
    e.category = category;
    e.cost = cents;
    return e;
}

inline LotEvent amountOf(EventKind kind, CalendarDate date, int64_t cents, int64_t head = 0) {
    LotEvent e = eventOn(kind, date);
    e.cost = cents;
    e.head = head;
    return e;
}

inline LotEvent headOf(EventKind kind, CalendarDate date, int64_t head, std::string detail = {}) {
    LotEvent e = eventOn(kind, date);
    e.head = head;
    e.detail = std::move(detail);
    return e;
}

inline LotEvent weighUpOf(CalendarDate date, int64_t head, int64_t poundsEach) {
    LotEvent e = eventOn(EventKind::WeighUp, date);
    e.head = head;
    e.weightForm = WeightForm::Average;
    e.weight = poundsEach * 100;
    return e;
}

inline Lot lotOf(std::string name, CalendarDate start, TInputSet plan, Ranges ranges, bool closed) {
    Lot lot;
    lot.name = std::move(name);
    lot.start = start;
    lot.plan = {"Plan", plan, ranges};
    lot.closed = closed;
    return lot;
}

} // namespace herdcalc::testing
