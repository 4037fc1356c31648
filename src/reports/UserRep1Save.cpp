// The report definition editor's saving and deleting: the checks before a save, the rename
// question, and the record of "PNHOLD.URP" that is written or removed.
#include "reports/UserRep1.h"

#include "platform/forms/AnsiText.h"
#include "platform/forms/ErrorText.h"
#include "platform/forms/MessageBox.h"
#include "platform/report/PageSetup.h"
#include "platform/report/PrintDestination.h"
#include "reports/ReportFile.h"
#include "reports/SaveTarget.h"
#include "reports/UserRepRules.h"

#include <QCheckBox>
#include <QLineEdit>

namespace reports {
namespace {

// Trims, converts to ANSI and cuts to capacity after the conversion.
std::string boxText(const QLineEdit* box, std::size_t capacity) {
    return forms::toAnsi(box->text().trimmed()).substr(0, capacity);
}

// The first sentence of a message about a record that is no longer the one the editor opened.
QString changedRecordText(const SaveTarget& target, const std::string& openingName) {
    // Only Replaced can name the current record; Gone gets the "no longer in the file" sentence.
    if (target.state == TargetState::Replaced)
        return QString("The report file has changed since this report was opened: \"%1\" is now "
                       "where \"%2\" was.")
            .arg(forms::fromAnsi(target.nameNow), forms::fromAnsi(openingName));
    return QString("The report \"%1\" is no longer in the report file.")
        .arg(forms::fromAnsi(openingName));
}

} // namespace

void TUserReport::SaveOutVars() {
    ReportDefinition& work = reportWork_;
    // An out-of-range count leaves the record's count as it was, while the margins are copied
    // unchecked; UpdateButtonClick checks both beforehand.
    const int count = readWholeNumber(NumLines->text());
    if (lineCountInRange(count))
        work.NumLines = static_cast<std::int16_t>(count);
    work.TopMargin = readDecimal(TopMargin->text());
    work.BottomMargin = readDecimal(BottomMargin->text());
    work.LeftMargin = readDecimal(LeftMargin->text());
    work.RightMargin = readDecimal(RightMargin->text());
    work.ReportName = boxText(ReportName, ReportNameCapacity);
    work.Title1 = boxText(Title1, TitleCapacity);
    work.Title2 = boxText(Title2, TitleCapacity);
    work.Title3 = boxText(Title3, TitleCapacity);
    work.ReportWidth = static_cast<std::int16_t>(radioWidth());
    work.ColumnHeaders = ColumnHeaders->isChecked();
    work.PageNumbers = PageNumbers->isChecked();
    work.DateOnPage = DateOnPage->isChecked();
    work.LandOrient = LandOrient->isChecked();
    work.HorzLines = HorzLines->isChecked();
    work.VertLines = VertLines->isChecked();
    work.Level1Group = Level1Group->isChecked();
    work.Level2Group = Level1Group->isChecked() && Level2Group->isChecked();
    work.UseTotals = UseTotals->isChecked();
}

// The margins must leave the page room for the report at the smallest font, on the paper the
// chooser's printer runs lay the pages out on.
bool TUserReport::marginsOk() {
    const Margins margins{readDecimal(TopMargin->text()), readDecimal(BottomMargin->text()),
                          readDecimal(LeftMargin->text()), readDecimal(RightMargin->text())};
    const model::Settings& settings = database_.settings;
    // A printer index of -1 is passed when the default printer is chosen; orientation comes from
    // the check box, not the record.
    const report::PageSetup paper{report::paperFor(report::PrintDestination::printer(
                                      settings.defaultPrinter ? -1 : settings.printerIndex)),
                                  LandOrient->isChecked() ? QPageLayout::Landscape
                                                          : QPageLayout::Portrait};
    const std::optional<MarginFault> fault = marginFault(
        margins, radioWidth(), smallestColumnWidth(reportWork_.BodyFont), paper.sizeInches());
    if (!fault)
        return true;
    warn(fault->text, "Error");
    // Focus goes to the box of the side that failed.
    switch (fault->side) {
    case MarginSide::Top:
        TopMargin->setFocus();
        break;
    case MarginSide::Bottom:
        BottomMargin->setFocus();
        break;
    case MarginSide::Left:
        LeftMargin->setFocus();
        break;
    case MarginSide::Right:
        RightMargin->setFocus();
        break;
    }
    return false;
}

void TUserReport::UpdateButtonClick() {
    // 1
    if (!NumLinesOk() || !marginsOk())
        return;
    SaveOutVars();
    // 2: a local choice, so that a save that fails and is tried again asks again.
    bool saveAsNew = newReport_ || !recordIndex_;
    // Asked only when an existing record's name was changed. Yes saves as new, No overwrites, and
    // any other answer returns without saving; no button is the default.
    if (!saveAsNew && reportWork_.ReportName != openingName_) {
        const int answer = forms::showMessage(
            {"Report Title has changed!  Do you wish to save this as a new report?   (YES saves "
             "as new report.  NO overwrites old report.  CANCEL aborts.)",
             "Warning", forms::Yes | forms::No | forms::Cancel, forms::MessageIcon::Error, 0, true,
             this});
        if (answer != forms::Yes && answer != forms::No)
            return;
        saveAsNew = answer == forms::Yes;
    }
    // 3
    const std::string folder = database_.program.programFolder.toStdString();
    try {
        if (!saveAsNew) {
            switch (overwriteCheck(folder)) {
            case OverwriteAnswer::Overwrite:
                break;
            case OverwriteAnswer::SaveAsNew:
                saveAsNew = true;
                break;
            case OverwriteAnswer::Back:
                return;
            }
        }
        // Any failure in the checks or the write is shown and returns, so the editor stays open
        // and fileChanged_ keeps its value.
        requireWritableReportFile(folder);
        savedIndex_ = writeReport(folder, reportWork_,
                                  saveAsNew ? std::nullopt : std::optional(*recordIndex_));
    } catch (const std::exception& error) {
        forms::showError(this, forms::errorText(error));
        return;
    }
    // 4, 5: the chooser reloads its list and selects savedIndex.
    fileChanged_ = true;
    accept();
}

TUserReport::OverwriteAnswer TUserReport::overwriteCheck(const std::string& programFolder) {
    // Reached only when saveAsNew is false, which requires recordIndex_ to be set.
    const SaveTarget target = saveTargetAt(programFolder, *recordIndex_, openingName_);
    if (target.state == TargetState::Unchanged)
        return OverwriteAnswer::Overwrite;
    const int answer = forms::showMessage(
        {changedRecordText(target, openingName_) +
             "  Do you wish to save this as a new report?  (YES saves as new report.  NO returns "
             "to the report without saving.)",
         "Warning", forms::Yes | forms::No, forms::MessageIcon::Warning, forms::Yes, true, this});
    // No, or closing the box, returns to the editor without saving.
    return answer == forms::Yes ? OverwriteAnswer::SaveAsNew : OverwriteAnswer::Back;
}

void TUserReport::DeleteButtonClick() {
    const int answer = forms::showMessage({"Are you sure you want to delete this report?",
                                           "Warning", forms::Yes | forms::No,
                                           forms::MessageIcon::Question, forms::No, true, this});
    // The record is checked against the name it had at opening, not the name in the box.
    if (answer != forms::Yes || !recordIndex_)
        return;
    const std::string folder = database_.program.programFolder.toStdString();
    try {
        const SaveTarget target = saveTargetAt(folder, *recordIndex_, openingName_);
        if (target.state != TargetState::Unchanged) {
            forms::showError(this, changedRecordText(target, openingName_) +
                                       "  Nothing has been deleted.");
            return;
        }
        requireWritableReportFile(folder);
        deleteReport(folder, *recordIndex_);
    } catch (const std::exception& error) {
        forms::showError(this, forms::errorText(error));
        return;
    }
    fileChanged_ = true;
    // A deleted definition has no record for the chooser to select.
    savedIndex_.reset();
    accept();
}

} // namespace reports
