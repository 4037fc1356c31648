#pragma once

#include "platform/dbase/FieldDef.h"
#include "platform/dbase/RecordFormat.h"
#include "platform/dbase/SearchCriteria.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dbase {

// Search criteria compiled once for one record layout into tests over a record's stored bytes,
// so that a search reads the program's own tables without turning a value into a string. Only
// fields whose bytes are not their value as they stand (other code pages, binary numbers, null
// flags, memos) are read through RecordView. Table::compile makes one for an open table; it
// keeps pointers to the layout and format, so it serves while that table stays open.
class RecordMatcher {
public:
    // A field the layout lacks, a test that does not suit its value (a text greater than
    // another), a number or date compared with a field that holds none, or an impossible date
    // is a DatabaseError that names it.
    RecordMatcher(const SearchCriteria& criteria, const std::vector<FieldLayout>& fields,
                  const RecordFormat& format);

    // `record`: a whole record, deletion flag first (the flag itself is not looked at).
    bool matches(const char* record) const;

private:
    enum class Reading : std::uint8_t {
        StoredText,    // a character field's bytes up to a NUL, without trailing blanks
        StoredDigits,  // the text of an N or F field: its digits without padding
        StoredNumber,  // N and F: the number of the stored digits
        StoredDate,    // D: YYYYMMDD, or blank
        DecodedText,   // through RecordView, in Windows-1252
        DecodedNumber, // through RecordView
        DecodedDate,   // through RecordView
    };
    struct FieldTest {
        Reading reading = Reading::StoredText;
        Condition::Test test = Condition::Test::Equals;
        bool caseSensitive = false;
        bool endsLevel = false;
        int field = 0;
        int offset = 0;
        int length = 0;
        std::string text; // folded unless case-sensitive
        // Numbers; dates as year * 10000 + month * 100 + day, the blank date 0.
        double low = 0;
        double high = 0;
    };

    static FieldTest compileTest(const Condition& condition, const std::vector<FieldLayout>& fields,
                                 const RecordFormat& format);
    bool passes(const FieldTest& test, const char* record) const;
    bool textPasses(const FieldTest& test, const char* begin, const char* end) const;
    double valueOf(const FieldTest& test, const char* record) const;

    std::vector<FieldTest> tests_;
    const std::vector<FieldLayout>* fields_;
    const RecordFormat* format_;
};

} // namespace dbase
