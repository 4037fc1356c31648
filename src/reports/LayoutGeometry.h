#pragma once

// Where the layout designer draws the report lines and the totals line, and which part a point
// of its window hits. Drawing and hit test share these functions, so a click always opens the
// part whose box it falls in.

#include "reports/ReportRecord.h"

#include <QPoint>
#include <QRect>

#include <vector>

namespace reports {

// The designer's drawing area in window pixels, scaled by the screen-size factor.
struct LayoutGeometry {
    int left = 4;
    int right = 629;
    int bodyTop = 75;
    int rowHeight = 20;
    int totalsTop = 355;

    // Each design length times the factor, rounded.
    static LayoutGeometry scaled(double factor);
    // The report lines' area ends one pixel below the last row's bottom line.
    int bodyBottom(int lineCount) const { return bodyTop + lineCount * rowHeight + 1; }
    QRect lineRow(int line) const; // report line 1 to 12
    QRect totalsRow() const;
};

// One part's box along a row: from x0 to x1, the right boundary shared with the next box.
struct PartBox {
    int part = 0; // 0-based
    int x0 = 0;
    int x1 = 0;
};

// The boxes of the parts a line holds (those before its first part of width 0 or less, as a
// report prints them), each as wide as its share of reportWidth; the last one ends at the
// right edge. A line wider than the report keeps its boxes within the area, and a part that
// has no room left there gets no box.
std::vector<PartBox> partBoxes(const ReportLine& line, int reportWidth, int left, int right);

// What a point hits: a line (1 to 12, or TotalsLineNumber) and a part (1 to 20), or -1 for both.
struct LayoutHit {
    int line = -1;
    int part = -1;
    bool valid() const { return line > 0 && part > 0; }
    friend bool operator==(const LayoutHit&, const LayoutHit&) = default;
};

// The hit of a point: a report line up to definition.NumLines, or the totals line while the
// totals row is shown.
LayoutHit hitTest(QPoint point, const ReportDefinition& definition, int reportWidth,
                  bool totalsShown, const LayoutGeometry& geometry);

} // namespace reports
