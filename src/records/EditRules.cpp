#include "records/EditRules.h"

#include "platform/dbase/DatabaseError.h"
#include "platform/dbase/FieldCodec.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <string>

namespace records {

namespace {

constexpr qsizetype HeadingNameLength = 22;

} // namespace

std::optional<double> readDecimal(const QString& text) {
    // The \A and \z anchors force the whole text to match. "1.5e3" and ".5" pass, while "1,5",
    // "1e" and "." fail. The pattern is static, so it is built once.
    static const QRegularExpression decimal(
        QStringLiteral(R"(\A[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?\z)"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Catches values the pattern accepts but a double cannot hold, such as "1e400", which converts
    // to infinity.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> readAmount(const model::DisplayFormats& formats, const QString& text) {
    // Blank means zero only for amounts and whole quantities. readQuantityNumber has no such
    // shortcut.
    if (text.trimmed().isEmpty())
        return 0.0;
    return readDecimal(model::CleanTypedNumber(formats, text, formats.currencyFormat));
}

std::optional<std::int32_t> readQuantity(const model::DisplayFormats& formats,
                                         const QString& text) {
    if (text.trimmed().isEmpty())
        return 0;
    static const QRegularExpression whole(QStringLiteral(R"(\A[+-]?\d+\z)"));
    const QString clean = model::CleanTypedNumber(formats, text, formats.numericFormat);
    if (!whole.match(clean).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = clean.toLongLong(&ok);
    // A whole number outside the 32-bit range, such as 3000000000, is refused rather than wrapped.
    if (!ok || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<double> readQuantityNumber(const model::DisplayFormats& formats,
                                         const QString& text) {
    return readDecimal(model::CleanTypedNumber(formats, text, formats.numericFormat));
}

bool fitsNumberField(const dbase::FieldDef& field, double value) {
    // Only Numeric and Float fields are checked, and every other field type is reported as
    // fitting.
    if (field.type != dbase::FieldType::Numeric && field.type != dbase::FieldType::Float)
        return true;
    // The buffer has exactly the field's length. A value whose encoding would not fit makes
    // encodeFieldNumber throw DatabaseError, and the answer is false.
    std::string bytes(static_cast<std::size_t>(field.length), ' ');
    try {
        dbase::encodeFieldNumber(field, value, bytes.data());
    } catch (const dbase::DatabaseError&) {
        return false;
    }
    return true;
}

bool isBlankDate(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed == u"/  /" || trimmed == u"-  -" || trimmed == u".  .";
}

QString pageHeading(const QString& itemFieldName, const QString& itemText) {
    // The name and its ": " are cut together. A 20-character name keeps both, a 21-character name
    // keeps only the colon, and a longer name is cut to its first 22 characters with no colon.
    return (itemFieldName + ": ").left(HeadingNameLength) + itemText;
}

} // namespace records
