#pragma once

#include "model/DisplayFormats.h"
#include "model/Settings.h"
#include "platform/dbase/Table.h"
#include "platform/report/ReportEngine.h"
#include "reports/ReportCells.h"
#include "reports/ReportRecord.h"
#include "reports/ReportTexts.h"
#include "reports/ReportTotals.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace reports {

class ReportTextFile;

// Where a run goes, numbered as the settings and the chooser number them.
enum class OutputMode : std::int32_t { Printer = 1, Preview = 2, TextFile = 3 };

// What a run reads besides its definition.
struct ReportSource {
    dbase::Table& table;
    const model::Settings& settings;
    const model::DisplayFormats& formats;
    QDate today = QDate::currentDate();
};

// One run of a definition over the visible items of the table, in the table's order. It attaches
// its handlers to the engine's page events; the engine's execute() then produces the titles,
// the column header line, the item lines, group headers and trailers, the totals, the
// statement and the page footers. In the text-file mode the engine lays the pages out and
// discards them, and every line ended in the body is also written to the text file, so that
// the file's page breaks fall where the engine's do; the file replaces its target only when the
// run completes.
//
// The definition is taken as it stands: the chooser checks it first (definitionFault). Should a
// page still make no progress, the run ends with a report::ReportError instead of asking for
// pages without end.
class ReportRun {
public:
    ReportRun(report::ReportEngine& engine, const ReportDefinition& definition, ReportSource source,
              OutputMode mode, ReportTextFile* textFile = nullptr);
    ~ReportRun();
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    const Totals& grandTotals() const { return GrandTotals; }

private:
    struct Part {
        PartKind kind;
        int width;       // characters
        int fieldNumber; // fields: item field 1 to 22, or total field 1 to 4
        QString label;   // labels: the text; column headers: the field's name
        QString fitted;  // the label fitted to its cell, in the font the row prints in
    };
    // A line of the definition laid out for one kind of row.
    struct Row {
        RowKind kind = RowKind::MultiLine;
        std::vector<Part> parts;
        std::vector<report::TabStop> cells;
        std::vector<double> inner; // the room for text in each cell
    };

    // the page events
    void MyBeforePrintReport();
    void MyPrintHeaderReport();
    bool MyPrintPageReport();
    void MyPrintFooterReport();
    void MyAfterPrintReport();

    // the blocks of the body (ReportRunBlocks.cpp)
    void printColumnHeaders();
    void printRecord();
    void addToTotals();
    bool groupHeader();
    bool groupTrailer();
    void endBlock();
    void printCaption(const QString& text);
    void printTotals(const Totals& totals);
    void printLeftLine(const QString& text);

    // rows and lines
    Row prepareRow(const ReportLine& line, RowKind kind, int boxes);
    void fitLabels(Row& row, const report::FontSpec& font);
    void setCells(const Row& row);
    // The text of a field part, by its field number.
    using FieldText = std::function<QString(int fieldNumber)>;
    // Prints the row, and ends the line.
    void printRow(const Row& row, const FieldText& fieldText);
    // A value in the body font, cut to the width.
    QString fitValue(const QString& text, double width) const;
    // Ends a line of the body; the text file receives it as its own line.
    void endLine(const QString& textLine);
    // A boxed cell centred between the margins, fitted for the text, which it prints.
    void printBoxed(const QString& text, int boxes);
    bool textMode() const { return mode_ == OutputMode::TextFile; }
    QString groupValue(int fieldNumber) const;

    report::ReportEngine& engine_;
    const ReportDefinition& definition_;
    ReportSource source_;
    OutputMode mode_;
    ReportTextFile* textFile_;
    ItemValues values_;
    report::FontSpec titleFont_;
    report::FontSpec columnFont_;
    report::FontSpec bodyFont_;
    report::FontSpec footnoteFont_;
    QString today_;
    // The advance of each Latin-1 character in the body font, in inches: a text whose advances
    // add up to well within its cell fits without being measured, which is most of what a
    // printed run would spend its time on.
    std::array<double, 256> bodyAdvances_{};

    // run state
    int charactersPerLine_ = 0;
    double usableWidth_ = 0;
    GroupFields groups_;
    std::optional<GroupTracker> tracker_;
    bool headerPending_ = false;
    bool trailerPending_ = false;
    bool firstGroup_ = true;
    bool endPending_ = false;
    bool progressed_ = false; // the page in progress printed or settled something
    Totals GrandTotals;
    Totals GroupTotals;

    std::vector<Row> bodyRows_; // report lines 1 to NumLines
    Row columnHeaderRow_;
    Row totalsRow_;
};

} // namespace reports
