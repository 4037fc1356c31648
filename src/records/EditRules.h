#pragma once

// What the record editor decides without its widgets: how typed amounts, quantities and dates
// read, whether the item table can hold an amount, and the page headings.

#include "model/DisplayFormats.h"
#include "platform/dbase/FieldDef.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace records {

// A decimal number: optional sign, digits, optional "." and digits, optional exponent. Nothing
// for any other text and for a number too large for a double.
std::optional<double> readDecimal(const QString& text);

// An amount typed under the "Currency Format" (or any other format choice): empty is 0.
std::optional<double> readAmount(const model::DisplayFormats& formats, const QString& text);
// The quantity as the update takes it: under the "Numeric Format", a whole number (optionally
// signed) that a 32-bit field holds; empty is 0.
std::optional<std::int32_t> readQuantity(const model::DisplayFormats& formats, const QString& text);
// The quantity as leaving its box reads it: any decimal number under the "Numeric Format".
std::optional<double> readQuantityNumber(const model::DisplayFormats& formats, const QString& text);

// Whether the number field stores the value without being too wide. A field of another type
// is the engine's to refuse.
bool fitsNumberField(const dbase::FieldDef& field, double value);

// An empty date box under any of the three date separators.
bool isBlankDate(const QString& text);

// "Item: " (the display name of field 1 and ": ", cut to 22 characters) and the item's text.
QString pageHeading(const QString& itemFieldName, const QString& itemText);

} // namespace records
