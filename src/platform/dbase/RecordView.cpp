/*
 * Reads one record's fields for RecordView: raw() gives a field's bytes by its layout's offset and
 * length, and text(), number(), date() and isBlank() each check the field's null flag first and
 * then dispatch on its field type. The dBase text types (N, F, D, C, L) are parsed here from their
 * stored characters, while the other programs' binary types are handed to the binary helpers. A
 * memo field's stored block number, binary or decimal, is looked up in the format's memo file.
 * utf8Text and windows1252Text convert the code page only after text() has trimmed the stored
 * bytes. A view built without a format reads through one shared default RecordFormat.
 */
#include "platform/dbase/BinaryFields.h"
#include "platform/dbase/FieldCodec.h"
#include "platform/dbase/MemoFile.h"
#include "platform/dbase/Table.h"

#include <charconv>

namespace dbase {

namespace {

// The length 2 is given explicitly because a string_view built from a bare literal would stop at
// its NUL and hold only the blank.
constexpr std::string_view BlankOrNul(" \0", 2);
constexpr std::size_t BinaryMemoReference = 4; // Visual FoxPro's memo fields

// An empty field counts as blank too, since it has no byte that fails the test.
bool allBlank(std::string_view stored) {
    return stored.find_first_not_of(BlankOrNul) == stored.npos;
}

// Numbers and dates padded with NULs, as some libraries write them, read like blank padding.
std::string_view trimBlanksAndNuls(std::string_view stored) {
    // Example: "  12.50" followed by two NULs has its first kept byte at 2 and its last at 6,
    // which gives "12.50". A field of only blanks and NULs gives "".
    const std::size_t first = stored.find_first_not_of(BlankOrNul);
    if (first == stored.npos) {
        return {};
    }
    return stored.substr(first, stored.find_last_not_of(BlankOrNul) - first + 1);
}

// A text ends at its first NUL: what follows is padding.
std::string_view untilNul(std::string_view stored) {
    // find gives npos when there is no NUL, so min keeps the whole view.
    return stored.substr(0, std::min(stored.size(), stored.find('\0')));
}

std::string withoutTrailingBlanks(std::string_view stored) {
    stored = untilNul(stored);
    // Only trailing blanks go: "  AB  " becomes "  AB", and an all-blank field becomes "".
    const std::size_t end = stored.find_last_not_of(' ');
    return end == stored.npos ? std::string() : std::string(stored.substr(0, end + 1));
}

// dBase writes a number too wide for its field as asterisks across it.
bool overflowMark(std::string_view number) {
    // An empty text is no mark. "***" is one, but "*1*" is not.
    return !number.empty() && number.find_first_not_of('*') == number.npos;
}

std::string_view numberText(std::string_view stored) {
    const std::string_view number = trimBlanksAndNuls(stored);
    // The outer NULs have already been trimmed, so untilNul only cuts at a NUL inside the digits:
    // "12", NUL, "3" reads as "12".
    return overflowMark(number) ? std::string_view() : untilNul(number);
}

// A varying field says how much of it is used: all of it, or (its length bit set) as many
// bytes as its last byte counts.
std::string_view usedPart(std::string_view stored, const FieldLayout& f, const RecordFormat& fmt,
                          const char* record) {
    // A field with no length bit, or a table with no null-flag bytes, uses every byte of the
    // field.
    if (f.lengthBit < 0 || fmt.nullFlagsOffset < 0) {
        return stored;
    }
    // The bit number picks a byte and a bit within it, counting from the low bit: bit 10 is bit 2
    // of the second flag byte.
    const auto flags = static_cast<unsigned char>(record[fmt.nullFlagsOffset + f.lengthBit / 8]);
    if (((flags >> (f.lengthBit % 8)) & 1) == 0) {
        return stored;
    }
    const auto used = static_cast<unsigned char>(stored.back());
    // The count is capped at size - 1, so the count byte itself is never data. In a 10-byte field
    // a last byte of 4 keeps 4 bytes, and a last byte of 200 keeps 9.
    return stored.substr(0, std::min<std::size_t>(used, stored.size() - 1));
}

// A function-local static: one default format, built on first use and shared by every view that
// was given none.
const RecordFormat& plainFormat() {
    static const RecordFormat plain;
    return plain;
}

} // namespace

const RecordFormat& RecordView::format() const {
    return format_ ? *format_ : plainFormat();
}

const FieldLayout& RecordView::layout(int field) const {
    // The message counts fields from 1, so a request for field -1 is reported as field number 0.
    if (field < 0 || static_cast<std::size_t>(field) >= fields_->size()) {
        throw DatabaseError("There is no field number " + std::to_string(field + 1) + ".");
    }
    return (*fields_)[static_cast<std::size_t>(field)];
}

std::string_view RecordView::raw(int field) const {
    const FieldLayout& f = layout(field);
    // The view points into the caller's record buffer and is valid only while that buffer is.
    return {record_ + f.offset, static_cast<std::size_t>(f.def.length)};
}

bool RecordView::isNull(const FieldLayout& f) const {
    const RecordFormat& fmt = format();
    if (f.nullBit < 0 || fmt.nullFlagsOffset < 0) {
        return false;
    }
    const auto flags = static_cast<unsigned char>(record_[fmt.nullFlagsOffset + f.nullBit / 8]);
    return (flags >> (f.nullBit % 8)) & 1;
}

std::string RecordView::memoText(int field) const {
    // With no memo file, or a reference of only blanks and NULs, the memo reads as empty.
    MemoFile* memo = format().memo;
    const std::string_view stored = raw(field);
    if (!memo || allBlank(stored)) {
        return {};
    }
    std::uint32_t block = 0;
    // A 4-byte reference is a little-endian binary block number. For example, the bytes 01 02 00
    // 00 give 513. Any other width holds the number as decimal text.
    if (stored.size() == BinaryMemoReference) {
        block = static_cast<std::uint32_t>(static_cast<unsigned char>(stored[0])) |
                static_cast<std::uint32_t>(static_cast<unsigned char>(stored[1])) << 8 |
                static_cast<std::uint32_t>(static_cast<unsigned char>(stored[2])) << 16 |
                static_cast<std::uint32_t>(static_cast<unsigned char>(stored[3])) << 24;
    } else {
        const std::string_view digits = trimBlanksAndNuls(stored);
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), block);
        // The whole trimmed text must be digits, so "12A" is refused. The fault is noted with the
        // memo file and the memo reads as empty, so the read goes on.
        if (error != std::errc() || end != digits.data() + digits.size()) {
            memo->noteFault("a memo field of the table holds \"" +
                            text::utf8FromCp1252(untilNul(digits)) +
                            "\", which is no block number");
            return {};
        }
    }
    const std::optional<std::string> text = memo->text(block);
    // The memo's text is also cut at its first NUL, which keeps text()'s promise that no value
    // holds a NUL.
    return text ? std::string(untilNul(*text)) : std::string();
}

bool RecordView::isBlank(int field) const {
    const FieldLayout& f = layout(field);
    // A set null flag makes any type blank.
    if (isNull(f)) {
        return true;
    }
    const std::string_view stored = raw(field);
    switch (f.def.type) {
    case FieldType::Numeric:
    case FieldType::Float:
        return numberText(stored).empty();
    case FieldType::Date:
        // A date of eight zeros counts as blank as well as one of blanks or NULs.
        return allBlank(stored) || stored == "00000000";
    case FieldType::Character:
    case FieldType::Logical:
    case FieldType::Memo:
    case FieldType::Varchar:
    case FieldType::Varbinary:
        return text(field).empty();
    case FieldType::Integer:
    case FieldType::AutoIncrement:
    case FieldType::Currency:
    case FieldType::Double:
        return !number(field);
    case FieldType::Binary:
        // Outside Visual FoxPro a B field holds a memo reference, not a number, so it always
        // counts as blank.
        return format().dialect != TableDialect::VisualFoxPro || !number(field);
    case FieldType::DateTime:
    case FieldType::Timestamp:
        return !binary::dateTime(stored, f.def.type, format().dialect);
    default:
        return true; // pictures and objects are never text
    }
}

std::string RecordView::text(int field) const {
    const FieldLayout& f = layout(field);
    if (isNull(f)) {
        return {};
    }
    const std::string_view stored = raw(field);
    const TableDialect dialect = format().dialect;
    switch (f.def.type) {
    case FieldType::Character:
        return withoutTrailingBlanks(stored);
    case FieldType::Varchar:
        return withoutTrailingBlanks(usedPart(stored, f, format(), record_));
    case FieldType::Varbinary:
        return binary::hexText(usedPart(stored, f, format(), record_));
    case FieldType::Numeric:
    case FieldType::Float:
        return std::string(numberText(stored));
    case FieldType::Date:
        // The text goes through isBlank so that "00000000" also gives "".
        return isBlank(field) ? std::string() : std::string(untilNul(trimBlanksAndNuls(stored)));
    case FieldType::Logical:
        // Only the first byte decides. A '?', a blank or any other byte gives "".
        switch (stored[0]) {
        case 'T':
        case 't':
        case 'Y':
        case 'y':
            return "T";
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            return "F";
        default:
            return std::string();
        }
    case FieldType::Memo:
        return memoText(field);
    case FieldType::Integer:
    case FieldType::AutoIncrement: {
        const std::optional<std::int64_t> value = binary::integer(stored, dialect);
        return value ? std::to_string(*value) : std::string();
    }
    case FieldType::Currency:
        return binary::currencyText(*binary::currency(stored));
    case FieldType::Binary:
    case FieldType::Double: {
        if (f.def.type == FieldType::Binary && dialect != TableDialect::VisualFoxPro) {
            return std::string(); // binary memo data
        }
        const std::optional<double> value = binary::real(stored, dialect);
        return value ? binary::realText(*value) : std::string();
    }
    case FieldType::DateTime:
    case FieldType::Timestamp: {
        const std::optional<binary::DateTime> value = binary::dateTime(stored, f.def.type, dialect);
        return value ? binary::dateTimeText(*value) : std::string();
    }
    default:
        return std::string();
    }
}

std::string RecordView::utf8Text(int field) const {
    // The conversion runs after text(), so trimming and NUL cutting work on the stored bytes.
    return format().codePage.toUtf8(text(field));
}

text::Cp1252Text RecordView::windows1252Text(int field) const {
    // A table already in Windows-1252 is returned as stored, with a replacement count of 0.
    if (format().codePage.isWindows1252()) {
        return {text(field), 0};
    }
    return text::cp1252CountingReplacements(utf8Text(field));
}

std::optional<double> RecordView::number(int field) const {
    const FieldLayout& f = layout(field);
    if (isNull(f)) {
        return std::nullopt;
    }
    const std::string_view stored = raw(field);
    const TableDialect dialect = format().dialect;
    switch (f.def.type) {
    case FieldType::Numeric:
    case FieldType::Float: {
        std::string_view digits = numberText(stored);
        // std::from_chars accepts no leading '+', so it is dropped first: "+12.5" reads 12.5.
        if (digits.starts_with('+')) {
            digits.remove_prefix(1);
        }
        double value = 0;
        // With chars_format::fixed no exponent is taken. "1E3" stops at the 'E', and the end check
        // below then refuses it.
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(),
                                                  value, std::chars_format::fixed);
        // Empty digits, from a blank field or overflow asterisks, read as no value as well.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
            return std::nullopt; // foreign junk reads as no value
        }
        return value;
    }
    case FieldType::Integer:
    case FieldType::AutoIncrement:
        if (const std::optional<std::int64_t> value = binary::integer(stored, dialect)) {
            return static_cast<double>(*value);
        }
        return std::nullopt;
    case FieldType::Currency:
        // The stored integer counts ten-thousandths: 125000 reads 12.5.
        return static_cast<double>(*binary::currency(stored)) / 10'000;
    case FieldType::Binary:
    case FieldType::Double:
        if (f.def.type == FieldType::Binary && dialect != TableDialect::VisualFoxPro) {
            return std::nullopt;
        }
        return binary::real(stored, dialect);
    default:
        return std::nullopt;
    }
}

std::optional<Date> RecordView::date(int field) const {
    const FieldLayout& f = layout(field);
    if (isNull(f)) {
        return std::nullopt;
    }
    const std::string_view stored = raw(field);
    switch (f.def.type) {
    case FieldType::Date:
        return parseStoredDate(stored);
    case FieldType::DateTime:
    case FieldType::Timestamp:
        if (const auto value = binary::dateTime(stored, f.def.type, format().dialect)) {
            // Only the date part of a date-time is returned, and its time is dropped.
            return value->date;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace dbase
