// The user's regional settings, read from the C library's locale data.
#pragma once

#include "resulttext.h"

#include <string>

namespace herdcalc {

// Settings of a named locale ("" for the one the environment names: LC_ALL,
// LC_MONETARY, LC_NUMERIC, LC_TIME, LANG). The C and POSIX locales, a locale
// that cannot be loaded and any field a locale leaves unspecified fall back to
// US English, so a machine without settings shows the US texts.
TRegionalSettings regionalSettingsOf(const std::string& localeName);

inline TRegionalSettings systemRegionalSettings() {
    return regionalSettingsOf("");
}

// Windows currency-position codes from the POSIX placement fields; -1 when a
// field is unspecified (CHAR_MAX) or out of its range.
int positiveFormOf(int csPrecedes, int sepBySpace);
int negativeFormOf(int csPrecedes, int sepBySpace, int signPosn);

} // namespace herdcalc
