/*
 * Validates field definitions and builds the bytes of a new dBase table header, plus the short
 * date and date-with-count blocks meant for an existing header. encodeNewHeader runs
 * checkFieldDefs first, so a definition that would not fit the layout throws DatabaseError before
 * any byte is produced. Multi-byte numbers are written little-endian by the put helpers. Every
 * date comes from the local clock at the time of the call.
 */
#include "platform/dbase/DbfHeader.h"

#include "platform/dbase/DatabaseError.h"
#include "platform/dbase/DbaseNames.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Cp1252.h"

#include <ctime>

namespace dbase {

namespace {

// Writes the low byte first: 0x1234 becomes 0x34, 0x12.
void putU16(std::string& out, std::size_t at, unsigned value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void putU32(std::string& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

void today(std::string& out, std::size_t at) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts years since 1900 and is cut to one byte.
    out[at] = static_cast<char>(local.tm_year & 0xFF); // years since 1900, as peers read it
    out[at + 1] = static_cast<char>(local.tm_mon + 1);
    out[at + 2] = static_cast<char>(local.tm_mday);
}

} // namespace

void checkFieldDefs(const std::vector<FieldDef>& fields) {
    if (fields.empty()) {
        throw DatabaseError("A table needs at least one field.");
    }
    if (fields.size() > 255) {
        throw DatabaseError("A table holds at most 255 fields.");
    }
    // Starts at 1 for the byte each record holds ahead of its fields.
    long recordLength = 1;
    for (const FieldDef& f : fields) {
        if (!isDbaseName(f.name)) {
            throw DatabaseError("Invalid field name: \"" + text::utf8FromCp1252(f.name) + "\"");
        }
        bool sizeOk = false;
        switch (f.type) {
        case FieldType::Character:
            sizeOk = f.length >= 1 && f.length <= 254 && f.decimals == 0;
            break;
        case FieldType::Numeric:
        case FieldType::Float:
            // A decimal part needs room for the point and a digit before it, so length 5 allows at
            // most 3 decimals.
            sizeOk = f.length >= 1 && f.length <= 20 && f.decimals >= 0 &&
                     (f.decimals == 0 || f.decimals <= f.length - 2);
            break;
        case FieldType::Date:
            sizeOk = f.length == 8 && f.decimals == 0;
            break;
        case FieldType::Logical:
            sizeOk = f.length == 1 && f.decimals == 0;
            break;
        case FieldType::Memo:
            throw DatabaseError("Memo fields cannot be created: " + text::utf8FromCp1252(f.name));
        default:
            throw DatabaseError("Fields of type " + std::string(1, static_cast<char>(f.type)) +
                                " cannot be created: " + text::utf8FromCp1252(f.name));
        }
        if (!sizeOk) {
            throw DatabaseError("Invalid size for field " + text::utf8FromCp1252(f.name) + ": " +
                                std::to_string(f.length) + "," + std::to_string(f.decimals));
        }
        recordLength += f.length;
    }
    // The record length is stored in 16 bits at offset 10, which sets the 65535 limit.
    if (recordLength > 65535) {
        throw DatabaseError("The record is too long.");
    }
}

std::string encodeNewHeader(const std::vector<FieldDef>& fields) {
    checkFieldDefs(fields);
    // Makes room for one descriptor per field plus the terminating byte. The string is
    // zero-filled, so short names and every unset byte stay NUL.
    std::size_t length = FileHeaderSize + DescriptorSize * fields.size() + 1;
    std::string out(length, '\0');
    out[0] = static_cast<char>(VersionWithoutMemo);
    today(out, 1);
    // A new table starts with zero records.
    putU32(out, 4, 0);
    putU16(out, 8, static_cast<unsigned>(length));
    // Summed the same way as in checkFieldDefs, which has already proved the total fits 16 bits.
    unsigned recordLength = 1;
    for (const FieldDef& f : fields) {
        recordLength += static_cast<unsigned>(f.length);
    }
    putU16(out, 10, recordLength);
    out[29] = static_cast<char>(LanguageDriverAnsi);
    std::size_t at = FileHeaderSize;
    for (const FieldDef& f : fields) {
        for (std::size_t i = 0; i < f.name.size(); ++i) {
            // Names are stored upper-case; the validity check accepted either case.
            out[at + i] = text::upperAscii(f.name[i]);
        }
        out[at + 11] = static_cast<char>(f.type);
        out[at + 16] = static_cast<char>(f.length);
        out[at + 17] = static_cast<char>(f.decimals);
        at += DescriptorSize;
    }
    out[at] = FieldTableEnd;
    return out;
}

// The seven bytes follow header offsets 1 to 7, matching encodeNewHeader: the date first, then the
// 32-bit record count at offset 3.
std::string encodeDateAndCount(std::uint32_t recordCount) {
    std::string out(7, '\0');
    today(out, 0);
    putU32(out, 3, recordCount);
    return out;
}

std::string encodeDate() {
    std::string out(3, '\0');
    today(out, 0);
    return out;
}

} // namespace dbase
