// A run's page events and the rows it prints through the engine's cells.
#include "reports/ReportRun.h"

#include "find/SortString.h"
#include "platform/forms/AnsiText.h"
#include "platform/report/ReferenceFont.h"
#include "platform/report/ReportError.h"
#include "reports/FontBlocks.h"
#include "reports/ReportGeometry.h"
#include "reports/ReportTextFile.h"

#include <QFontMetricsF>

#include <algorithm>
#include <stdexcept>

namespace reports {
namespace {

// A group value is compared, and shown in the group header, with this many characters.
constexpr int GroupValueLength = 120;

double innerWidth(const report::TabStop& cell) {
    return std::max(cell.width - 2 * cell.margin, 0.0);
}

// Measures each code from 0 to 255 as a character in the reference font for the spec, then divides
// by ReferenceUnitsPerInch so that the table is in inches.
std::array<double, 256> latinAdvances(const report::FontSpec& font) {
    const QFontMetricsF metrics(report::referenceFont(font));
    std::array<double, 256> advances{};
    for (std::size_t c = 0; c < advances.size(); ++c)
        advances[c] = metrics.horizontalAdvance(QChar(static_cast<char16_t>(c))) /
                      report::ReferenceUnitsPerInch;
    return advances;
}

} // namespace

// The four fonts and the printed date are worked out once here and hold for the whole run. A
// text-file run without its file is refused before any handler is attached.
ReportRun::ReportRun(report::ReportEngine& engine, const ReportDefinition& definition,
                     ReportSource source, OutputMode mode, ReportTextFile* textFile)
    : engine_(engine), definition_(definition), source_(source), mode_(mode), textFile_(textFile),
      values_(source.table, source.formats), titleFont_(fontSpecOf(definition.TitleFont)),
      columnFont_(fontSpecOf(definition.ColumnFont)), bodyFont_(fontSpecOf(definition.BodyFont)),
      footnoteFont_(fontSpecOf(definition.FootnoteFont)),
      today_(printedDate(source.formats, source.today)) {
    if (textMode() && textFile_ == nullptr)
        throw std::logic_error("A text-file run needs its text file.");
    // Each handler captures this, so the run must stay alive while the engine can fire them. The
    // destructor sets all five back to null.
    engine_.OnBeforePrint = [this] { MyBeforePrintReport(); };
    engine_.OnPrintHeader = [this] { MyPrintHeaderReport(); };
    engine_.OnPrintPage = [this] { return MyPrintPageReport(); };
    engine_.OnPrintFooter = [this] { MyPrintFooterReport(); };
    engine_.OnAfterPrint = [this] { MyAfterPrintReport(); };
}

ReportRun::~ReportRun() {
    engine_.OnBeforePrint = nullptr;
    engine_.OnPrintHeader = nullptr;
    engine_.OnPrintPage = nullptr;
    engine_.OnPrintFooter = nullptr;
    engine_.OnAfterPrint = nullptr;
}

// Resets all of the run state, so each execution starts at the first record with empty totals, no
// remembered group and a new text file. The margins go to the engine before usableWidth_ is taken
// from its page width, and both widths are set before any row is prepared, since prepareRow lays
// the cells out by them.
void ReportRun::MyBeforePrintReport() {
    // 1
    engine_.StatusFormat = QStringLiteral("Printing Page %p\r%0\r%1");
    engine_.setStatusText(0, QString());
    engine_.setStatusText(1, QString());
    // 2, 3
    engine_.MarginTop = definition_.TopMargin;
    engine_.MarginBottom = definition_.BottomMargin;
    engine_.MarginLeft = definition_.LeftMargin;
    engine_.MarginRight = definition_.RightMargin;
    charactersPerLine_ = definition_.ReportWidth;
    // For example, a page 8.5 wide with margins of 0.75 and 0.5 leaves 7.25 for the cells and for
    // centring the group boxes.
    usableWidth_ = engine_.pageWidth() - definition_.LeftMargin - definition_.RightMargin;
    // The rows are laid out once: their cells depend only on the page and the definition.
    const int boxes = boxLines(definition_);
    bodyRows_.clear();
    for (int l = 0; l < definition_.NumLines; ++l)
        bodyRows_.push_back(
            prepareRow(definition_.BodyLines[static_cast<std::size_t>(l)],
                       definition_.NumLines == 1 ? RowKind::OneLine : RowKind::MultiLine, boxes));
    // The column header is laid out on the first body line, so in a one-line report each name sits
    // in the cell of the field it heads.
    columnHeaderRow_ = prepareRow(definition_.BodyLines[0], RowKind::ColumnHeader, boxes);
    totalsRow_ = prepareRow(definition_.TotalsLine, RowKind::Totals, report::BoxNone);
    // Filled before any row prints, because fitValue reads it for every field value.
    bodyAdvances_ = latinAdvances(bodyFont_);
    for (Row& row : bodyRows_)
        fitLabels(row, bodyFont_);
    fitLabels(totalsRow_, bodyFont_);
    fitLabels(columnHeaderRow_, columnFont_);
    // 4
    groups_ = groupFields(find::readSortLevels(source_.settings.sortLevels),
                          definition_.Level1Group, definition_.Level2Group);
    // 5
    tracker_.emplace(groups_);
    // No block is owed at the start. With firstGroup_ set, the trailer of the first break prints
    // nothing, because that break only opens the first group.
    headerPending_ = trailerPending_ = endPending_ = false;
    firstGroup_ = true;
    // 6
    GrandTotals.clear();
    GroupTotals.clear();
    // 7
    if (textMode())
        textFile_->create();
    // 8: the caller detaches the display controls.
    source_.table.first();
}

// Empty titles take no line. A written title is centred on half the page width when printed but
// goes to the file as it is, and the engine moves down a line in both modes so that its count of
// lines left matches the file.
void ReportRun::MyPrintHeaderReport() {
    engine_.setSection(geometry::HeaderTop, geometry::BodyTop);
    engine_.home();
    engine_.setFont(titleFont_);
    for (const std::string* title :
         {&definition_.Title1, &definition_.Title2, &definition_.Title3}) {
        if (title->empty())
            continue;
        const QString text = forms::fromAnsi(*title);
        if (textMode())
            textFile_->writeLine(text);
        else
            engine_.printCenterAt(text, engine_.pageWidth() / 2);
        engine_.newLine();
    }
}

bool ReportRun::MyPrintPageReport() {
    dbase::Table& table = source_.table;
    // Starts false on each page and turns true only when a record prints or an owed or final block
    // is settled; the check at the end depends on it.
    progressed_ = false;
    // 1
    engine_.setSection(geometry::BodyTop,
                       engine_.pageHeight() - definition_.BottomMargin - geometry::BodyBottomGap);
    engine_.home();
    // 2, 3
    if (definition_.NumLines == 1 && definition_.ColumnHeaders)
        printColumnHeaders();
    else
        engine_.setFont(bodyFont_);
    // 4
    if (definition_.NumLines == 1)
        setCells(bodyRows_[0]);
    // 5
    bool stop = false;
    // Runs while a whole item of NumLines lines still fits. stop turns true when a group block
    // lacks room and is left owed, so the rest of the page stays empty and the next page begins
    // with that block.
    while (engine_.linesLeft() >= definition_.NumLines && !table.eof() && !stop &&
           !engine_.aborted()) {
        // An owed trailer comes before an owed header, and the header waits while it is owed.
        if (trailerPending_)
            stop = groupTrailer();
        if (!stop && headerPending_)
            stop = groupHeader();
        if (!stop && groups_.grouped()) {
            const QString second = groups_.second > 0 ? groupValue(groups_.second) : QString();
            // On a change of group the old group's trailer comes first. If the trailer has to
            // wait, the header is marked owed too, so the next page prints the trailer, then the
            // header, then the record.
            if (tracker_->isBreak(groupValue(groups_.first), second)) {
                stop = groupTrailer();
                if (stop)
                    headerPending_ = true;
                else
                    stop = groupHeader();
            }
        }
        // A record is printed, totalled and passed only when nothing is owed, so no record comes
        // before its group's header.
        if (!stop) {
            printRecord();
            if (definition_.UseTotals)
                addToTotals();
            table.next();
            progressed_ = true;
        }
    }
    // 6
    if (table.eof())
        endBlock();
    // 7
    const bool more = !(table.eof() && !endPending_);
    // A page that printed and settled nothing would repeat without end, as when the body holds
    // fewer lines than one item or an owed block, so the run stops with an error instead. An
    // aborted run ends quietly.
    if (more && !progressed_ && !engine_.aborted())
        throw report::ReportError("The report \"" +
                                  forms::fromAnsi(definition_.ReportName).toStdString() +
                                  "\" does not fit its pages: a page has no room for the next "
                                  "item.  Please make the margins or the fonts smaller.");
    return more;
}

void ReportRun::MyPrintFooterReport() {
    const QString insurance = insuranceText(source_.settings);
    const QString date = definition_.DateOnPage ? today_ : QString();
    if (textMode()) {
        textFile_->writeLine(QString());
        // The form feed ends each engine page as a page of the file; the engine's section and font
        // are left alone in this mode.
        textFile_->writeLine(
            footerTextLine(definition_.PageNumbers, engine_.pageNumber(), insurance, date) + u'\f');
        return;
    }
    // The footer sits in the FooterHeight band just above the bottom margin.
    const double bottom = engine_.pageHeight() - definition_.BottomMargin;
    engine_.setSection(bottom - geometry::FooterHeight, bottom);
    engine_.home();
    engine_.setFont(footnoteFont_);
    if (definition_.PageNumbers)
        engine_.printLeft("Page " + QString::number(engine_.pageNumber()));
    engine_.printCenter(insurance);
    if (!date.isEmpty())
        engine_.printRight(date);
}

// An aborted run drops the file and leaves the target as it was. Any other run puts the file in
// the target's place, and that commit can throw fileio::FileError.
void ReportRun::MyAfterPrintReport() {
    if (!textMode())
        return;
    if (engine_.aborted())
        textFile_->discard();
    else
        textFile_->commit();
}

// -- rows -----------------------------------------------------------------------------------------

ReportRun::Row ReportRun::prepareRow(const ReportLine& line, RowKind kind, int boxes) {
    Row row;
    row.kind = kind;
    row.cells = lineCells(line, kind, boxes, charactersPerLine_, usableWidth_);
    for (const report::TabStop& cell : row.cells)
        row.inner.push_back(innerWidth(cell));
    const std::array<std::string, model::ItemFieldCount>& names = source_.settings.fieldNames;
    // Only the used parts become parts, in order. fitLabels and printRow look up cells and inner
    // by the part's position, so part k prints in cell k.
    for (int k = 0; k < usedParts(line); ++k) {
        const ReportPart& source = line[static_cast<std::size_t>(k)];
        Part part{partKind(source), source.FieldWidth, source.FieldNumber, {}, {}};
        // For example, a field part numbered 3 takes fieldNames[2] as its name. Labels, fillers
        // and field numbers outside 1 to ItemFieldCount become empty fillers.
        if (kind == RowKind::ColumnHeader) {
            // The column header names the fields; labels and fillers leave their cells empty.
            const bool named = part.kind == PartKind::Field && part.fieldNumber >= 1 &&
                               part.fieldNumber <= model::ItemFieldCount;
            part.kind = named ? PartKind::Label : PartKind::Filler;
            if (named)
                part.label =
                    QString::fromStdString(names[static_cast<std::size_t>(part.fieldNumber - 1)]);
        } else if (part.kind == PartKind::Label) {
            part.label = forms::fromAnsi(source.LabelName);
        }
        row.parts.push_back(std::move(part));
    }
    return row;
}

// Text mode pads by characters and never measures. The font goes to the engine first because
// fitText and textWidth measure in the current font. Each cell's left edge is the left margin plus
// the widths of the cells before it.
void ReportRun::fitLabels(Row& row, const report::FontSpec& font) {
    if (textMode())
        return;
    engine_.setFont(font);
    double left = definition_.LeftMargin;
    for (std::size_t k = 0; k < row.parts.size(); ++k) {
        Part& part = row.parts[k];
        report::TabStop& cell = row.cells[k];
        const double cellLeft = left;
        left += cell.width;
        part.fitted = engine_.fitText(part.label, row.inner[k]);
        if (part.kind != PartKind::Label || cell.justify != report::Justify::Right ||
            cell.boxes != report::BoxNone)
            continue;
        // A label stays the same on every line: its right-justified place is worked out once
        // here, as a left-justified cell that ends where the cell ends, so the engine need not
        // measure it again for every item.
        const double width = engine_.textWidth(part.fitted) + 2 * cell.margin;
        // For example, a cell at 2.0, 1.5 wide, with a margin of 0.05 and a label 0.5 wide,
        // becomes 0.6 wide at 2.9 and still ends at 3.5.
        cell = report::TabStop::at(cellLeft + cell.width - width, width, report::Justify::Left,
                                   report::BoxNone, cell.margin);
    }
}

void ReportRun::setCells(const Row& row) {
    if (textMode())
        return;
    engine_.clearTabs();
    for (const report::TabStop& cell : row.cells)
        engine_.setTab(cell);
}

// In text mode each part is laid into its width in characters, so the line's columns add up to the
// parts' widths. When printing, each part begins with a tab to its own cell, so a filler still
// takes its cell, left empty.
void ReportRun::printRow(const Row& row, const FieldText& fieldText) {
    QString line;
    if (textMode()) {
        for (const Part& part : row.parts) {
            switch (part.kind) {
            case PartKind::Filler:
                line += QString(part.width, u' ');
                break;
            case PartKind::Label:
                // The column header's names read from the left like the fields they head.
                line += row.kind == RowKind::ColumnHeader ? leftInColumns(part.label, part.width)
                                                          : rightInColumns(part.label, part.width);
                break;
            case PartKind::Field:
                line += leftInColumns(fieldText(part.fieldNumber), part.width);
                break;
            }
        }
        endLine(line);
        return;
    }
    for (std::size_t k = 0; k < row.parts.size(); ++k) {
        const Part& part = row.parts[k];
        line += u'\t';
        if (part.kind == PartKind::Label)
            line += part.fitted;
        else if (part.kind == PartKind::Field)
            line += fitValue(fieldText(part.fieldNumber), row.inner[k]);
    }
    engine_.print(line);
    endLine(QString());
}

QString ReportRun::fitValue(const QString& text, double width) const {
    // Kerning may take a little off the advances or, rarely, add a little.
    constexpr double KerningAllowance = 1.03;
    double advances = 0;
    for (const QChar c : text) {
        if (c.unicode() >= bodyAdvances_.size())
            return engine_.fitText(text, width);
        advances += bodyAdvances_[c.unicode()];
    }
    if (advances * KerningAllowance <= width)
        return text;
    return engine_.fitText(text, width);
}

// The file gets the line before the engine moves down, so each line the engine ends is one line of
// the file, in the same order.
void ReportRun::endLine(const QString& textLine) {
    if (textMode())
        textFile_->writeLine(textLine);
    engine_.newLine();
}

// Two values that differ only after GroupValueLength characters fall into one group.
QString ReportRun::groupValue(int fieldNumber) const {
    return values_.text(source_.table.current(), fieldNumber).left(GroupValueLength);
}

} // namespace reports
