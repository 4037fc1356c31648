#pragma once

// The databases of the program's two earlier releases, "H2LOG.DBF" (version 2) and "HLOG.DBF"
// (version 1) in the program folder: how they are recognised and how their records become items.
// Only the old fields' names, order and count are fixed; their types and widths are whatever
// the old table has, so every value is read by what it is and checked against the item field it
// goes to before anything is written.

#include "model/DisplayFormats.h"
#include "model/ItemSchema.h"
#include "platform/dbase/Date.h"
#include "platform/dbase/FieldDef.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace model {

enum class OldRelease { Version2, Version1 };

struct OldReleaseInfo {
    const char* fileName; // in the program folder
    int fieldCount;
    // The names of fields 2 to fieldCount; a name counts by its first 10 characters.
    std::vector<const char*> names;
};
const OldReleaseInfo& oldReleaseInfo(OldRelease release);

// The field count, and the names of fields 2 to n compared by their first 10 characters without
// regard to case. The first field is not looked at.
bool hasOldReleaseFields(OldRelease release, const std::vector<dbase::FieldLayout>& fields);

// Whether the file at path is a table of that release. A file that is no dBase table at all is
// not one; nothing is written to the file.
bool isOldReleaseTable(OldRelease release, const std::string& path);
inline bool CheckDBaseFormatV2(const std::string& path) {
    return isOldReleaseTable(OldRelease::Version2, path);
}
inline bool CheckDBaseFormatV1(const std::string& path) {
    return isOldReleaseTable(OldRelease::Version1, path);
}

// The month of a version 1 "PurchMonth" text: "Jan" to "Dec" exactly as written (case counts),
// else the text read as a month number. Nothing when it is neither.
std::optional<int> versionOneMonth(std::string_view text);

// The purchase date of a version 1 record from its day, month and year texts, each cut to 4
// characters after its blanks are removed. A year of one or two digits lies in the 1900s, the
// release's own century. All three empty is no date (Date{}); nothing when the texts name no
// real day.
std::optional<dbase::Date> versionOnePurchaseDate(std::string_view day, std::string_view month,
                                                  std::string_view year);

// One item field's converted value: not set, a Windows-1252 text already cut to the field's
// width, a number, or a date.
using ConvertedValue = std::variant<std::monostate, std::string, double, dbase::Date>;
using ConvertedItem = std::array<ConvertedValue, ItemFieldCount>; // by field number - 1

// A value the item field it goes to cannot take. record counts from 1 in the old file.
struct ConversionProblem {
    std::uint32_t record = 0;
    std::string field; // the old field's name
    std::string value; // as the old table holds it, UTF-8
    std::string reason;
};

struct OldReleaseContent {
    std::vector<ConvertedItem> items; // in the order of the old file, deleted records skipped
    std::vector<ConversionProblem> problems;
    std::size_t shortenedTexts = 0; // texts longer than their item field, cut to its width
};

// Reads every record of the old table and converts it; nothing is written anywhere. Texts stored
// in another field type (a number, a logical) pass as their text; dates of a date field pass as
// dates and texts in a date's place are read by the display formats' date pattern. Throws
// dbase::DatabaseError when the table cannot be read.
OldReleaseContent readOldRelease(OldRelease release, const std::string& path,
                                 const DisplayFormats& formats);

// The problems as lines for a message, at most `shown` of them and a line that counts the rest.
std::string problemLines(const std::vector<ConversionProblem>& problems, std::size_t shown);

} // namespace model
