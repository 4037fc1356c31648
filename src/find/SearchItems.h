#pragma once

// The criteria of the search window as the program stores them: typed cells turned into search
// items level by level, and the items turned into the criteria the table engine compiles. No
// widgets, so every rule is tested directly.

#include "model/DisplayFormats.h"
#include "model/ItemSchema.h"
#include "platform/dbase/Date.h"
#include "platform/dbase/SearchCriteria.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace find {

inline constexpr int MaxSearchItems = 75;
inline constexpr int MaxSearchLevels = 10;

// How a number or date criterion compares, in the order the pick window lists them.
enum class SearchOption { Equal = 1, Greater = 2, Less = 3, Between = 4 };
using FieldOptions = std::array<SearchOption, model::ItemFieldCount>; // field 1 first

enum class SearchKind { Text, Number, Date };
SearchKind searchKind(int field); // field 1 to 22

// The design mask of a number or date field's criterion cell under its option; text fields
// take a length limit of their width instead.
QString criterionMask(int field, SearchOption option);

struct SearchItem {
    enum class Operation { Equal = 1, Greater = 2, Less = 3, Contains = 5 };
    QString text;       // contains: the text in capitals; otherwise the value as typed
    double number = 0;  // a number item's value
    dbase::Date date{}; // a date item's value
    int field = 0;      // 1 to 22
    Operation operation = Operation::Contains;
    bool endsLevel = false;
    bool isDate = false;
};

// A typed number: an optional sign, digits and at most one decimal point. Thousands
// separators, exponents, "inf", "nan" and hexadecimal are no number.
std::optional<double> readSearchNumber(const QString& text);

// How turning one screen of cells into a level ended.
struct SaveOutcome {
    enum class Kind { Saved, Invalid, NoCriteria, TooMany };
    Kind kind = Kind::Saved;
    int row = 0; // Invalid: the field (1 to 22) of the offending cell
};

// SaveFields without the window: cells[i] is field i + 1's criterion as the cell shows it.
// Saved appends one level to `items`; Invalid and NoCriteria leave `items` as they were;
// TooMany leaves them part way, for the caller clears the search.
SaveOutcome saveLevel(std::vector<SearchItem>& items,
                      const std::array<QString, model::ItemFieldCount>& cells,
                      const FieldOptions& options, const model::DisplayFormats& formats,
                      QDate today = QDate::currentDate());

// The levels as the engine's criteria (BuildFilter): items of a level joined by AND, levels by
// OR. A level holding a text that Windows-1252 cannot hold selects nothing.
dbase::SearchCriteria buildCriteria(const std::vector<SearchItem>& items);

// The items in words, one level a line ("Brand contains SONY and Cost > 100"), the fields under
// the user's names.
QString describeSearch(const std::vector<SearchItem>& items,
                       const std::array<std::string, model::ItemFieldCount>& fieldNames,
                       const model::DisplayFormats& formats);

// The warranty searches: items whose warranty date lies from today to `days` ahead, or whose
// warranty date has passed (a blank date is no warranty date).
std::vector<SearchItem> warrantyExpiringItems(QDate today, int days);
std::vector<SearchItem> warrantyExpiredItems(QDate today);

} // namespace find
