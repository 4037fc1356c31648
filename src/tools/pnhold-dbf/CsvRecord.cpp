/*
 * Turns dBase records into UTF-8 CSV lines for the dump, one column per field in field order, plus
 * a header line of field names. The constructor classifies each field once and computes maxLine_,
 * an upper bound on the bytes of any line. Callers can therefore size a buffer once, and write and
 * writeHeader fill it through raw pointers with no bounds checks. Both methods end each line with
 * CRLF and return the pointer just past it.
 */
#include "CsvRecord.h"

#include "CsvWriter.h"

#include <algorithm>

namespace pnhold_dbf {
namespace {

// True when all n bytes are ASCII digits; an n of 0 also gives true.
bool isDigits(const unsigned char* s, int n) {
    for (int i = 0; i < n; ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

} // namespace

// Each field adds length * 3 + 3 bytes to the bound, so a character field of length 10 adds 33.
// The header is bounded separately from the name lengths, and the larger of the two bounds plus
// the line end becomes maxLine_.
CsvRecord::CsvRecord(const std::vector<dbase::FieldLayout>& fields) : fields_(fields) {
    std::size_t names = 0;
    for (const auto& f : fields) {
        Kind kind = Kind::Text;
        switch (f.def.type) {
        case dbase::FieldType::Character:
            kind = Kind::Text;
            break;
        case dbase::FieldType::Numeric:
        case dbase::FieldType::Float:
            kind = Kind::Number;
            break;
        case dbase::FieldType::Date:
            kind = Kind::Date;
            break;
        case dbase::FieldType::Logical:
            kind = Kind::Logical;
            break;
        default:
            kind = Kind::Empty; // the decoded dump takes every other type
            break;
        }
        columns_.push_back({f.offset, f.def.length, kind});
        maxLine_ +=
            static_cast<std::size_t>(f.def.length) * csv::kMaxBytesPerByte + csv::kPerFieldOverhead;
        names += f.def.name.size() * csv::kMaxBytesPerByte + csv::kPerFieldOverhead;
    }
    maxLine_ = std::max(maxLine_, names) + csv::kLineEnd.size();
}

// o must have room for maxLine_ bytes. Columns are separated by commas, with no separator after
// the last one.
char* CsvRecord::write(char* o, const unsigned char* record) const {
    bool first = true;
    for (const Column& c : columns_) {
        if (!first)
            *o++ = ',';
        first = false;
        const unsigned char* s = record + c.offset;
        const unsigned char* e = s + c.length;
        switch (c.kind) {
        case Kind::Text:
            // A text ends at its first NUL and loses its trailing blanks, but its leading blanks
            // are kept.
            o = csv::putField(o, s, csv::trimRight(s, csv::untilNul(s, e)));
            break;
        case Kind::Number: {
            // A number loses its blank or NUL padding on both sides; a value made only of
            // asterisks is written as an empty column.
            const csv::Span number = csv::trimmedValue(s, e);
            if (!csv::onlyAsterisks(number)) // asterisks across a field mark an overflow
                o = csv::putField(o, number.begin, number.end);
            break;
        }
        case Kind::Date: {
            const csv::Span date = csv::trimmedValue(s, e);
            // Eight digits YYYYMMDD are written as YYYY-MM-DD, unquoted because digits and hyphens
            // need no quoting.
            if (date.end - date.begin == 8 && isDigits(date.begin, 8)) {
                const unsigned char* d = date.begin;
                o[0] = static_cast<char>(d[0]);
                o[1] = static_cast<char>(d[1]);
                o[2] = static_cast<char>(d[2]);
                o[3] = static_cast<char>(d[3]);
                o[4] = '-';
                o[5] = static_cast<char>(d[4]);
                o[6] = static_cast<char>(d[5]);
                o[7] = '-';
                o[8] = static_cast<char>(d[6]);
                o[9] = static_cast<char>(d[7]);
                o += 10;
            } else { // blank, or not a date: shown as stored so nothing is hidden
                o = csv::putField(o, date.begin, date.end);
            }
            break;
        }
        case Kind::Logical:
            // Only the first byte of a logical field decides its value.
            switch (*s) {
            case 'T':
            case 't':
            case 'Y':
            case 'y':
                *o++ = 'T';
                break;
            case 'F':
            case 'f':
            case 'N':
            case 'n':
                *o++ = 'F';
                break;
            default:
                break; // unknown ('?' or blank) is empty
            }
            break;
        // Other field types still produce an empty column, so every line keeps the header's column
        // count.
        case Kind::Empty:
            break;
        }
    }
    *o++ = '\r';
    *o++ = '\n';
    return o;
}

// Names come from fields_ in the same order as columns_, so each header name sits above its
// column; they are encoded from cp1252 like the values.
char* CsvRecord::writeHeader(char* o) const {
    bool first = true;
    for (const auto& f : fields_) {
        if (!first)
            *o++ = ',';
        first = false;
        const auto* s = reinterpret_cast<const unsigned char*>(f.def.name.data());
        o = csv::putField(o, s, s + f.def.name.size());
    }
    *o++ = '\r';
    *o++ = '\n';
    return o;
}

} // namespace pnhold_dbf
