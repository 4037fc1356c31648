#pragma once

// What the report definition editor decides without widgets: the definition a new report starts
// from, how its boxes are read and shown, the width switch with its questions, and the checks
// before a definition is saved.

#include "reports/ReportRecord.h"

#include <QSizeF>
#include <QString>

#include <optional>

namespace reports {

inline constexpr int NarrowWidth = 90;
inline constexpr int MediumWidth = 120;
inline constexpr int WideWidth = 150;

// The definition "&New Report" starts from: 90 characters, one line, Courier New 10 points,
// every line and the totals line blank.
ReportDefinition newReportDefinition();

// The width the radios show for a stored width: 120 and 150 as they are, anything else 90.
int shownReportWidth(int storedWidth);

// A font block as its read-only box shows it, e.g. "Courier New 10pt".
QString fontBoxText(const FontBlock& font);

// A typed whole number: after the surrounding spaces, an optional sign and the digits that
// follow it; anything after them is ignored, and no digits read as 0.
int readWholeNumber(const QString& text);
// A typed decimal number ("." before the decimals): the longest start of the trimmed text that
// reads as a number, or 0.
double readDecimal(const QString& text);
// A margin as its box shows it: two decimals, e.g. "0.50".
QString marginText(double inches);

inline constexpr int MostReportLines = BodyLineCount;
bool lineCountInRange(int count);

// Switching the report width. The question asked before switching from `from` to `to`, or
// nothing when the switch needs none; the notice shown after it, or nothing.
std::optional<QString> widthQuestion(int from, int to);
std::optional<QString> widthNotice(int to);
// The body font size that goes with a report width: 10, 8 or 6 points.
std::int16_t bodyFontSizeFor(int width);
// Sets the width, refits report lines 1 to lineCount (held to 0 to 12; the totals line keeps
// its widths) and gives the body font the size of the width.
void switchReportWidth(ReportDefinition& definition, int width, int lineCount);

// The margins as the editor's boxes give them, in inches.
struct Margins {
    double top = 0;
    double bottom = 0;
    double left = 0;
    double right = 0;
};
enum class MarginSide { Top, Bottom, Left, Right };
struct MarginFault {
    MarginSide side; // the box to correct
    QString text;
};
inline constexpr double LargestMargin = 3.0;
inline constexpr int SmallestBodyFontSize = 6;
// The width of one column of a report printed in the body's face at the smallest size a report
// offers, in inches: a digit's width, since figures are what fills the columns.
double smallestColumnWidth(const FontBlock& bodyFont);
// Why the margins cannot be saved, naming the margin: each must be 0 to 3 inches, and the page
// width they leave must hold reportWidth columns of columnWidth inches. Nothing when they can.
std::optional<MarginFault> marginFault(const Margins& margins, int reportWidth, double columnWidth,
                                       QSizeF pageInches);

} // namespace reports
