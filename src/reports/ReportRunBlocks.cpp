// The blocks of a run's body: column headers, item lines, group headers and trailers, the end
// block with its totals and statement.
#include "reports/ReportRun.h"

#include "model/ItemSchema.h"
#include "reports/ReportGeometry.h"
#include "reports/ReportTextFile.h"

#include <algorithm>

namespace reports {

// In text mode the names go through printRow with no field text, since prepareRow made each header
// part a label or a filler. When printing, the header's own cells replace the tabs, so the caller
// sets the body cells again afterwards.
void ReportRun::printColumnHeaders() {
    // The line ends in the body font, as the lines below it do.
    if (textMode()) {
        engine_.setFont(bodyFont_);
        printRow(columnHeaderRow_, [](int) { return QString(); });
        return;
    }
    engine_.setFont(columnFont_);
    setCells(columnHeaderRow_);
    QString line;
    for (const Part& part : columnHeaderRow_.parts)
        line += u'\t' + part.fitted;
    engine_.print(line);
    engine_.setFont(bodyFont_);
    endLine(QString());
}

// A one-line report prints in the cells set for the page or after the last block. A multi-line
// report sets each row's cells before printing that row.
void ReportRun::printRecord() {
    const dbase::RecordView record = source_.table.current();
    const FieldText fieldText = [&](int fieldNumber) { return values_.text(record, fieldNumber); };
    if (definition_.NumLines == 1) {
        printRow(bodyRows_[0], fieldText);
        return;
    }
    for (const Row& row : bodyRows_) {
        setCells(row);
        printRow(row, fieldText);
    }
}

// The same four amounts go into both totals; the quantity is read from its stored text as a whole
// number.
void ReportRun::addToTotals() {
    const dbase::RecordView record = source_.table.current();
    const double quantity = wholeQuantity(values_.stored(record, model::FieldQuantity));
    const double cost = values_.number(record, model::FieldCost);
    const double value = values_.number(record, model::FieldValue);
    const double replacement = values_.number(record, model::FieldRepCost);
    GrandTotals.add(quantity, cost, value, replacement);
    GroupTotals.add(quantity, cost, value, replacement);
}

bool ReportRun::groupHeader() {
    // 1
    const int lines = geometry::groupHeaderLines(textMode());
    // The header needs room for its own lines plus a whole item, so it never ends a page alone.
    // For example, with NumLines 2 and a four-line header, six lines must be left. Returning true
    // leaves the header owed.
    if (engine_.linesLeft() < definition_.NumLines + lines) {
        headerPending_ = true;
        return true;
    }
    // 2
    const QString text = tracker_->headerText();
    if (textMode()) {
        // 4: a value wider than the report is cut, so the header stays within its columns.
        const QString shown = text.left(charactersPerLine_);
        // For example, with 80 characters per line and a 20-character value, the indent is 30 and
        // each rule is 20 long.
        const QString indent((charactersPerLine_ - shown.size()) / 2, u' ');
        const QString rule = indent + QString(shown.size(), u'-');
        endLine(QString());
        endLine(rule);
        endLine(indent + shown);
        endLine(rule);
    } else {
        // 3
        endLine(QString());
        printBoxed(text, report::BoxAll);
        // printBoxed replaced the tabs, so a one-line report's body cells are set back.
        if (definition_.NumLines == 1)
            setCells(bodyRows_[0]);
    }
    // 5
    headerPending_ = false;
    progressed_ = true;
    return false;
}

bool ReportRun::groupTrailer() {
    // 1, 2
    if (firstGroup_ || !definition_.UseTotals) {
        firstGroup_ = false;
        trailerPending_ = false;
        return false;
    }
    // 3
    if (engine_.linesLeft() < definition_.NumLines + geometry::TrailerReserve) {
        trailerPending_ = true;
        return true;
    }
    // 4
    printCaption(QStringLiteral("TOTALS"));
    printTotals(GroupTotals);
    // The group total starts again at zero for the next group.
    GroupTotals.clear();
    if (definition_.NumLines == 1)
        setCells(bodyRows_[0]);
    // 5
    trailerPending_ = false;
    progressed_ = true;
    return false;
}

void ReportRun::endBlock() {
    // 1
    const bool statement = source_.settings.printStatement;
    // With no totals and no statement nothing is needed, so the block settles with nothing
    // printed. Otherwise, too few lines leave the block owed for the next page.
    const int needed = (definition_.UseTotals ? geometry::TotalsBlockLines : 0) +
                       (statement ? geometry::StatementLines : 0);
    if (engine_.linesLeft() < needed) {
        endPending_ = true;
        return;
    }
    // 2
    if (definition_.UseTotals) {
        printCaption(QStringLiteral("TOTALS"));
        // The last group has no later break, so its totals print here, before the grand totals.
        printTotals(GroupTotals);
        endLine(QString());
        printCaption(QStringLiteral("GRAND TOTALS"));
        printTotals(GrandTotals);
    }
    // 3
    if (statement) {
        // The statement lines print with no cells set.
        engine_.clearTabs();
        endLine(QString());
        printLeftLine(statementText(today_));
        endLine(QString());
        printLeftLine(QString::fromLatin1(SignatureLine));
        printLeftLine(QString::fromStdString(source_.settings.yourName));
    }
    // 4
    endPending_ = false;
    progressed_ = true;
}

void ReportRun::printCaption(const QString& text) {
    if (textMode()) {
        endLine(centredInColumns(text, charactersPerLine_));
        return;
    }
    printBoxed(text, report::BoxBottom);
}

void ReportRun::printTotals(const Totals& totals) {
    setCells(totalsRow_);
    printRow(totalsRow_, [&](int totalField) {
        return totalText(source_.formats, totalField, totals.of(totalField));
    });
}

void ReportRun::printLeftLine(const QString& text) {
    if (!textMode())
        engine_.print(text);
    endLine(text);
}

// For example, a usable width of 7.5 and a box 2.5 wide put the box at the left margin plus 2.5.
// The centred cell takes whichever boxes the caller asks for.
void ReportRun::printBoxed(const QString& text, int boxes) {
    // The box never reaches past the margins: a text too wide for them is cut at its end.
    const double widest = usableWidth_ - geometry::GroupBoxPadding;
    QString shown = text;
    double width = engine_.textWidth(shown);
    if (width > widest) {
        shown = engine_.fitText(shown, widest);
        width = engine_.textWidth(shown);
    }
    const double boxWidth = width + geometry::GroupBoxPadding;
    engine_.clearTabs();
    engine_.setTab(report::TabStop::at(definition_.LeftMargin + (usableWidth_ - boxWidth) / 2,
                                       boxWidth, report::Justify::Center, boxes));
    engine_.print(u'\t' + shown);
    endLine(QString());
}

} // namespace reports
