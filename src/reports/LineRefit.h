#pragma once

#include "reports/ReportRecord.h"

namespace reports {

// Makes a line fill exactly `width` character columns, as both the width switch of the
// definition editor and a stored part do. The walk adds the widths from part 1 onwards until
// they reach the width or part 20; an empty part met on the way (width 0 or less) first takes
// the whole width, so widening a line gives the new columns to the first empty part after its
// last one. The part where the walk stopped takes up the difference, and every part after it
// gets width 0, which ends the line there. Kinds, fields and labels are left as they were.
// `width` is a report width: 90, 120 or 150.
void refitLine(ReportLine& line, int width);

} // namespace reports
