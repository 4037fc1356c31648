#pragma once

// What the layout designer and its part editor decide without widgets: the field list of a
// line, the text a part's box shows, and how a part the user chose is stored in its line.

#include "model/ItemSchema.h"
#include "reports/ReportCells.h"
#include "reports/ReportRecord.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string>

namespace reports {

// The designer's number for the totals line; report lines are 1 to 12.
inline constexpr int TotalsLineNumber = 100;

using FieldDisplayNames = std::array<std::string, model::ItemFieldCount>;

// The part editor's field list: for a report line the 22 display names in field order, for the
// totals line the total fields.
QStringList fieldListEntries(bool totalsLine, const FieldDisplayNames& displayNames);
// The list entry (0-based) whose table field name, or total field name on the totals line,
// equals partName exactly; -1 when none does.
int fieldEntryOf(const std::string& partName, bool totalsLine);

// The text a part's box shows: a field by its display name (a totals field, or a name that is
// no table field's, as stored), a label by its text, a filler as "Filler".
QString partCaption(const ReportPart& part, bool totalsLine, const FieldDisplayNames& displayNames);

// The width box read as a whole number: spaces around it allowed, nothing else besides an
// optional sign and digits; nothing when it is not one.
std::optional<int> readPartWidth(const QString& text);

// What the user chose in the part editor.
struct PartChoice {
    PartKind kind = PartKind::Filler;
    int width = 0;
    std::string label;   // label parts: the text, in the file's character set
    int fieldEntry = -1; // field parts: the chosen entry of the field list, -1 for none
};

// Stores the choice as part `partIndex` (0-based) of the line: its width, then the whole line
// refitted to reportWidth, then its kind with its label text or field. The width must not be
// negative and a field part needs an entry; the part editor refuses both before storing.
void storePart(ReportLine& line, int partIndex, const PartChoice& choice, bool totalsLine,
               int reportWidth);

} // namespace reports
