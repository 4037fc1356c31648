/*
 * Maps between a report definition and its on-screen layout. LayoutGeometry::scaled sizes the
 * margins and rows from the design values. partBoxes splits a line's span among its parts in
 * proportion to their widths. hitTest turns a point into a body-line or totals-line number and a
 * 1-based part number, or returns an empty hit.
 */
#include "reports/LayoutGeometry.h"

#include "reports/PartRules.h"

#include <algorithm>
#include <cmath>

namespace reports {
namespace {

int scaled(int length, double factor) {
    return static_cast<int>(std::lround(length * factor));
}

std::optional<int> partAt(int x, const ReportLine& line, int reportWidth,
                          const LayoutGeometry& geometry) {
    for (const PartBox& box : partBoxes(line, reportWidth, geometry.left, geometry.right)) {
        if (x >= box.x0 && x < box.x1)
            return box.part;
    }
    return std::nullopt;
}

} // namespace

LayoutGeometry LayoutGeometry::scaled(double factor) {
    // The default-constructed values are the design sizes; a factor of 1.5 turns a design length
    // of 10 into 15.
    const LayoutGeometry design;
    return {reports::scaled(design.left, factor), reports::scaled(design.right, factor),
            reports::scaled(design.bodyTop, factor), reports::scaled(design.rowHeight, factor),
            reports::scaled(design.totalsTop, factor)};
}

QRect LayoutGeometry::lineRow(int line) const {
    return {left, bodyTop + (line - 1) * rowHeight, right - left, rowHeight};
}

QRect LayoutGeometry::totalsRow() const {
    return {left, totalsTop, right - left, rowHeight};
}

// With an area of 900 and a report width of 90, a first part 32 wide ends at left+320. The last
// part always runs to right, so rounding leaves no gap. Parts that get no width are left out but
// keep their own index.
std::vector<PartBox> partBoxes(const ReportLine& line, int reportWidth, int left, int right) {
    std::vector<PartBox> boxes;
    const int parts = usedParts(line);
    const double area = right - left;
    int sum = 0;
    int x0 = left;
    for (int k = 0; k < parts; ++k) {
        sum += line[static_cast<std::size_t>(k)].FieldWidth;
        const int x1 =
            k == parts - 1
                ? right
                : std::min(right, left + static_cast<int>(std::lround(area * sum / reportWidth)));
        if (x1 > x0)
            boxes.push_back({k, x0, x1});
        // x0 never moves left, so a box can never overlap the one before it.
        x0 = std::max(x0, x1);
    }
    return boxes;
}

LayoutHit hitTest(QPoint point, const ReportDefinition& definition, int reportWidth,
                  bool totalsShown, const LayoutGeometry& geometry) {
    const int x = point.x();
    const int y = point.y();
    if (x < geometry.left || x >= geometry.right)
        return {};
    // Clamping keeps a stored line count from indexing beyond BodyLines.
    const int lines = std::clamp<int>(definition.NumLines, 0, BodyLineCount);
    if (y >= geometry.bodyTop && y < geometry.bodyBottom(lines)) {
        const int line = (y - geometry.bodyTop) / geometry.rowHeight + 1;
        if (line > lines)
            return {};
        if (const auto part = partAt(x, definition.BodyLines[static_cast<std::size_t>(line - 1)],
                                     reportWidth, geometry))
            return {line, *part + 1};
        return {};
    }
    if (totalsShown && geometry.totalsRow().contains(point)) {
        if (const auto part = partAt(x, definition.TotalsLine, reportWidth, geometry))
            return {TotalsLineNumber, *part + 1};
    }
    return {};
}

} // namespace reports
