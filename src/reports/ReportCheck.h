#pragma once

#include "reports/ReportRecord.h"

#include <QSizeF>
#include <QString>

#include <optional>

namespace reports {

// What decides the room a run needs besides its definition.
struct RunShape {
    QSizeF pageInches;
    bool textFile = false;
    bool grouped = false;
    bool printStatement = false;
};

// Why the definition cannot be run on that page, in words for the user; nothing when it can.
// A definition holds the lines 0 to 12, a width of 90, 120 or 150, margins within the paper,
// fonts of 4 to 72 points, field numbers 0 to 22 in the report lines it prints and 1 to 4 in
// a totals line it prints; and its body section holds one record with the group lines, or the
// end block, on a page of its own, so that every page makes progress.
std::optional<QString> definitionFault(const ReportDefinition& definition, const RunShape& shape);

} // namespace reports
