#pragma once

#include "platform/report/FontDescription.h"
#include "platform/report/ReferenceFont.h"
#include "platform/report/TabStop.h"

#include <QElapsedTimer>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace report {

class PageStream;

// Lays out the pages of a report in inches measured from the page's top and left edges; the
// outputs (ReportPrinter, ReportFiler) decide where the pages go.
//
// execute() runs one report: OnBeforePrint once, then for each page OnPrintHeader,
// OnPrintPage and OnPrintFooter, for as long as OnPrintPage returns true, then OnAfterPrint.
// OnAfterPrint runs after every OnBeforePrint, also when the run is aborted or an event throws
// (the error then leaves execute once OnAfterPrint has run); in it aborted() tells whether the
// run did not complete. Between the events the handlers work on the page in progress: a
// section (top to bottom) within which a cursor moves down one line of the current font at each
// newLine(), text printed through tab cells or placed between the margins, and lines left.
//
// While the run goes on the engine keeps the application responsive, so that a Cancel button
// can call abort(): from then on nothing more is drawn, linesLeft() is 0 so that a body loop
// ends, the events still to come are skipped but OnAfterPrint, and the output is discarded.
class ReportEngine {
public:
    ReportEngine(const ReportEngine&) = delete;
    ReportEngine& operator=(const ReportEngine&) = delete;
    virtual ~ReportEngine();

    std::function<void()> OnBeforePrint;
    std::function<void()> OnPrintHeader;
    std::function<bool()> OnPrintPage; // true: another page follows; without it one page
    std::function<void()> OnPrintFooter;
    std::function<void()> OnAfterPrint;

    // Inches from the page's edges. Each page starts with the section between the top and bottom
    // margins; printLeft, printCenter and printRight place text between the side margins.
    double MarginTop = 0.5;
    double MarginBottom = 0.5;
    double MarginLeft = 0.5;
    double MarginRight = 0.5;

    // The progress text shown through the status handler (see statusText): at the start of
    // every page, at every change of the status text, and on updateStatus().
    QString StatusFormat = QStringLiteral("Printing Page %p");
    void setStatusHandler(std::function<void(const QString&)> handler);
    // Lines 0 to 9 of the status text ("%0" to "%9"); each run starts with none.
    void setStatusText(int line, const QString& text);
    void updateStatus();

    // Runs one report. Throws ReportError when the output cannot be reached (before
    // OnBeforePrint) or fails, and passes on whatever an event throws. One run at a time.
    void execute();
    bool running() const { return phase_ != Phase::Idle; }
    // Effective while pages are laid out; a run whose pages are complete is sent whole.
    void abort();
    // The last run was aborted or failed.
    bool aborted() const { return aborted_; }

    // -- the page -------------------------------------------------------------------------------
    double pageWidth() const { return pageSize_.width(); }
    double pageHeight() const { return pageSize_.height(); }
    int pageNumber() const { return pageNumber_; } // from 1

    // A cursor above the new section moves down to its top.
    void setSection(double top, double bottom);
    double sectionTop() const { return sectionTop_; }
    double sectionBottom() const { return sectionBottom_; }
    // The cursor to the left margin at the top of the section.
    void home();
    double cursorX() const { return cursorX_; }
    double cursorY() const { return cursorY_; } // the top of the current line
    // Ends the current line: the cursor moves down one line of the current font, back to the
    // left margin and before the first cell.
    void newLine();
    double lineHeight() const { return measure_->lineHeight(); }
    // The whole lines of the current font that still fit between the cursor and the bottom of
    // the section.
    int linesLeft() const;

    // -- fonts ----------------------------------------------------------------------------------
    void setFont(const FontSpec& font);
    const FontSpec& font() const { return measure_->spec(); }
    double textWidth(const QString& text) const { return measure_->width(text); }
    // The text cut at its end until it is no wider than width (possibly empty).
    QString fitText(const QString& text, double width) const;

    // -- cells ----------------------------------------------------------------------------------
    void clearTabs();
    void setTab(const TabStop& tab);
    int tabCount() const { return static_cast<int>(cells_.size()); }
    // The room for text in cell index (from 0): its width less its margins.
    double tabInnerWidth(int index) const;

    // -- printing on the current line -----------------------------------------------------------
    // Each tab character moves to the next cell, rules its sides and places the text after it
    // in the cell as the cell justifies it; text before the first tab (or past the last cell)
    // follows the cursor. The line does not end.
    void print(const QString& text);
    void printLeft(const QString& text);
    void printCenter(const QString& text);
    void printRight(const QString& text);
    void printCenterAt(const QString& text, double x);

protected:
    ReportEngine();

    struct Output {
        QSizeF pageInches;
        PageStream* pages = nullptr; // where the drawing steps go; nullptr: nowhere
    };
    // Reaches the output before the run begins; throws ReportError when it cannot.
    virtual Output startOutput() = 0;
    // The pages are complete.
    virtual void finishOutput() {}
    // The run was aborted or failed: nothing of it may reach the output.
    virtual void cancelOutput() noexcept {}
    // Lets the application handle its events now and then.
    void keepResponsive();

private:
    enum class Phase { Idle, Pages, Finishing };
    struct Cell {
        double left;
        double width;
        double margin;
        Justify justify;
        int boxes;
    };

    void startRun();
    void runPages();
    void beginPage();
    void afterPrintAfterFailure() noexcept;
    bool drawing() const { return pages_ != nullptr && !aborted_; }
    int streamFont();
    void enterNextCell();
    void placeText(const QString& text);
    void drawText(double x, const QString& text);
    void ruleCell(const Cell& cell);

    Phase phase_ = Phase::Idle;
    bool aborted_ = false;
    bool pageInProgress_ = false;
    QSizeF pageSize_;
    PageStream* pages_ = nullptr;
    int pageNumber_ = 0;

    double sectionTop_ = 0;
    double sectionBottom_ = 0;
    double cursorX_ = 0;
    double cursorY_ = 0;

    std::vector<std::unique_ptr<FontMeasure>> measures_; // every font of the run, measured once
    const FontMeasure* measure_ = nullptr;
    int streamFont_ = -1; // the current font's index in the page stream, -1 until it draws

    std::vector<Cell> cells_;
    int cellIndex_ = -1;    // the cell the last tab entered on this line
    bool cellOpen_ = false; // that cell still waits for its text

    std::function<void(const QString&)> statusHandler_;
    QStringList statusLines_;
    QElapsedTimer sinceEvents_;
};

} // namespace report
