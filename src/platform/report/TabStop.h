#pragma once

#include <optional>

namespace report {

enum class Justify { Left, Center, Right };

// The ruled sides of a cell, or-ed together.
enum BoxSide : int {
    BoxNone = 0,
    BoxLeft = 1,
    BoxRight = 2,
    BoxTop = 4,
    BoxBottom = 8,
    BoxAll = 15
};

inline constexpr double DefaultTabMargin = 0.02; // inches kept free at each side of a cell

// One cell of a printed row, in inches. Cells have no shading.
struct TabStop {
    // From the page's left edge; without one the cell starts where the previous cell ends (the
    // first at the left margin).
    std::optional<double> position;
    double width = 0;
    Justify justify = Justify::Left;
    int boxes = BoxNone;
    double margin = DefaultTabMargin;

    // A cell directly after the previous one.
    static TabStop next(double width, Justify justify = Justify::Left, int boxes = BoxNone,
                        double margin = DefaultTabMargin) {
        return {std::nullopt, width, justify, boxes, margin};
    }
    // A cell at a position from the page's left edge.
    static TabStop at(double position, double width, Justify justify = Justify::Left,
                      int boxes = BoxNone, double margin = DefaultTabMargin) {
        return {position, width, justify, boxes, margin};
    }
};

} // namespace report
