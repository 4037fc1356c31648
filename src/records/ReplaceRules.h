#pragma once

// What search and replace decides before it touches the table: whether the typed texts read
// for the chosen field, and what the run looks for and writes.

#include "model/DisplayFormats.h"
#include "platform/dbase/FieldDef.h"
#include "platform/dbase/SearchCriteria.h"

#include <QString>

#include <variant>

namespace records {

// The box a refusal sends the user back to.
enum class ReplaceBox { Field, Search, Replacement };

struct ReplaceRefusal {
    ReplaceBox box = ReplaceBox::Field;
    QString message;
};

// A run that may begin: records whose field (0-based in the table) holds `sought` get
// `replacement`, both of the field's kind (a Windows-1252 text, a number or a date).
struct ReplacePlan {
    int field = 0;
    dbase::Condition::Value sought;
    // A search text holding a character that no record can hold finds nothing.
    bool matchable = true;
    dbase::Condition::Value replacement;
};

// What the window hands over: the chosen field (1 to 22, 0 for none), its display name, its
// definition in the open table and where it lies there, and both texts as typed.
struct ReplaceRequest {
    int fieldNumber = 0;
    QString displayName;
    dbase::FieldDef definition;
    int tableField = 0;
    QString searchText;
    QString replaceText;
};

// Checks the texts in the order the user reads the window: the field, the search value, then
// the replacement, which must also fit the field as it stands (width, decimals, characters
// Windows-1252 holds), so that a refused run changes nothing.
std::variant<ReplacePlan, ReplaceRefusal> planReplace(const ReplaceRequest& request,
                                                      const model::DisplayFormats& formats);

} // namespace records
