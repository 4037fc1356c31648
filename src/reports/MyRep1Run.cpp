// The chooser's run of a report: the selection checks, the definition read and checked, the
// record set, the status window that runs it and the preview of its pages.
#include "reports/MyRep1.h"

#include "find/SortString.h"
#include "platform/forms/AnsiText.h"
#include "platform/forms/ErrorText.h"
#include "platform/forms/MessageBox.h"
#include "platform/report/PageSetup.h"
#include "platform/report/PageStream.h"
#include "reports/ReportCheck.h"
#include "reports/ReportFile.h"
#include "reports/ReportTotals.h"
#include "reports/Repprev.h"
#include "reports/Rpform.h"

#include <QListWidget>
#include <QRadioButton>

namespace reports {
namespace {

// The viewer does not follow the table while a run walks it; when the run ends, it shows
// where the table stands.
class DisplayDetached {
public:
    explicit DisplayDetached(forms::DataSource& source) : source_(source) { source_.beginUpdate(); }
    ~DisplayDetached() {
        source_.notifyDataChanged();
        source_.endUpdate();
    }
    DisplayDetached(const DisplayDetached&) = delete;
    DisplayDetached& operator=(const DisplayDetached&) = delete;

private:
    forms::DataSource& source_;
};

} // namespace

int TMyReport::selectedRow() const {
    const QListWidgetItem* current = ReportBox->currentItem();
    return current != nullptr && current->isSelected() ? ReportBox->currentRow() : -1;
}

void TMyReport::selectionError(const QString& text) {
    forms::showMessage({text, "Error", forms::Ok, forms::MessageIcon::Warning, 0, true, this});
}

std::optional<ReportDefinition> TMyReport::readSelectedReport() {
    const int row = selectedRow();
    if (row < 0) {
        selectionError("No Report has been selected.  Please choose one.");
        return std::nullopt;
    }
    try {
        return readReport(database_.program.programFolder.toStdString(),
                          static_cast<std::size_t>(row));
    } catch (const ReportFileError& error) {
        selectionError(error.reason() == ReportFileError::Reason::CannotOpen
                           ? QStringLiteral("Report format could not be located.")
                           : forms::errorText(error));
    }
    return std::nullopt;
}

report::PrintDestination TMyReport::printerDestination() const {
    const model::Settings& settings = database_.settings;
    return report::PrintDestination::printer(settings.defaultPrinter ? -1 : settings.printerIndex);
}

void TMyReport::DoIt(OutputMode mode, const QString& filePath) {
    // 2: the definition is read (and checked) while the search is still as the user left it.
    const std::optional<ReportDefinition> definition = readSelectedReport();
    if (!definition)
        return;
    reportWork_ = *definition;
    // 4, 8: every mode lays its pages out on the printer's paper.
    const bool toPdf = mode == OutputMode::Printer && !filePath.isEmpty();
    const report::PrintDestination destination =
        toPdf ? report::PrintDestination::pdfFile(filePath) : printerDestination();
    const report::PageSetup paper{report::paperFor(destination), reportWork_.LandOrient
                                                                     ? QPageLayout::Landscape
                                                                     : QPageLayout::Portrait};
    const model::Settings& settings = database_.settings;
    const RunShape shape{paper.sizeInches(), mode == OutputMode::TextFile,
                         groupFields(find::readSortLevels(settings.sortLevels),
                                     reportWork_.Level1Group, reportWork_.Level2Group)
                             .grouped(),
                         settings.printStatement};
    if (const std::optional<QString> fault = definitionFault(reportWork_, shape)) {
        forms::showError(this, *fault);
        return;
    }
    try {
        // A printer that is not there is named before anything runs.
        if (mode == OutputMode::Printer && !toPdf)
            report::printerNameFor(destination);
        // 1, 12
        std::optional<model::SearchSuspension> suspension;
        if (database_.searchOn() && ExportEntire->isChecked())
            suspension.emplace(database_);
        const DisplayDetached detached(database_.MyDataSource);
        // 3 to 9
        report::PageStream stream;
        bool aborted = true;
        {
            TReportForm status(this, database_, reportWork_);
            status.setOutputMode(mode);
            status.setPrintDestination(destination);
            status.setLandscape(reportWork_.LandOrient);
            status.setTextFileName(filePath);
            status.setPreviewStream(&stream);
            status.exec();
            aborted = status.aborted();
        }
        // 10, 11: the stream outlives the preview window, which may still be printing from it.
        if (mode == OutputMode::Preview && !aborted) {
            TMyPreview preview(this, database_, stream, forms::fromAnsi(reportWork_.ReportName),
                               destination);
            preview.exec();
        }
    } catch (const std::exception& error) {
        forms::showError(this, forms::errorText(error));
    }
}

} // namespace reports
