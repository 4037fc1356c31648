#include "reports/FontBlocks.h"

#include "platform/forms/AnsiText.h"
#include "ui/WindowsColor.h"

namespace reports {

report::FontSpec fontSpecOf(const FontBlock& block) {
    report::FontSpec spec;
    spec.name = forms::fromAnsi(block.Name);
    spec.size = block.Size;
    spec.bold = block.Bold;
    spec.italic = block.Italic;
    spec.underline = block.Underline;
    spec.strikeOut = block.StrikeOut;
    spec.color = ui::colorFromNumber(block.Color).value_or(QColor(Qt::black));
    return spec;
}

} // namespace reports
