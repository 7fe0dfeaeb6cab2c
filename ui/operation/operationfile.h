// An operation as a file of its own (*.herdop, JSON): the lots with their
// cases' names and 22 positions copied in, so that the file stands alone
// when a case is later deleted or renamed; the timing and the line. Money
// and rates are written in the one locale-independent form the settings
// use, so a file written under de_DE reads the same under en_US. A file is
// read through the checks a typed value meets: a value its box would refuse
// refuses the file, by the lot or the setting that holds it, and nothing
// is repaired silently.
#pragma once

#include "operation.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace herdcalc {

QByteArray operationToJson(const Operation& operation);
// None, with why in error, when the bytes are not an operation the window
// would take; limits in the refusal are written in the regional form.
std::optional<Operation> operationFromJson(const QByteArray& bytes,
                                           const TRegionalSettings& regional, QString* error);

} // namespace herdcalc
