#pragma once

#include "platform/report/FontDescription.h"
#include "reports/ReportRecord.h"

namespace reports {

// The report engine's font for a font block of a definition: face, size, styles and colour
// together. A colour outside the Windows colour range prints black.
report::FontSpec fontSpecOf(const FontBlock& block);

} // namespace reports
