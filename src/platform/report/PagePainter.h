#pragma once

class QPainter;

namespace report {

class PageStream;

struct PaintOptions {
    double pixelsPerInch = 96; // of the painter's device, times any zoom
    bool monochrome = false;   // every text black, whatever its font's colour
};

// The one way a page reaches paper or screen: the printer, a PDF file, the preview and the
// tests all paint recorded steps through here. The page's top-left corner goes to the
// painter's origin; the painter's state is left as it was. The caller fills the paper.
void paintPage(QPainter& painter, const PageStream& stream, int pageIndex,
               const PaintOptions& options);

} // namespace report
