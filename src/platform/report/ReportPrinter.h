#pragma once

#include "platform/report/PageSetup.h"
#include "platform/report/PageStream.h"
#include "platform/report/PrintDestination.h"
#include "platform/report/ReportEngine.h"

#include <QString>

#include <memory>

namespace fileio {
class TempFile;
}

namespace report {

// Prints a run on one of the system's printers or into a PDF file. The pages are laid out in
// memory and sent whole once the run completes, so an aborted or failed run never reaches the
// printer (a print queue cannot take back pages it was given), and a PDF file replaces its
// target only complete.
class ReportPrinter final : public ReportEngine {
public:
    ReportPrinter();
    ~ReportPrinter() override;

    // The job's name in the print queue, and the PDF file's title.
    QString Title;

    void setDestination(const PrintDestination& destination) { destination_ = destination; }
    const PrintDestination& destination() const { return destination_; }
    void setOrientation(QPageLayout::Orientation orientation) { orientation_ = orientation; }
    // The destination's paper in the orientation: a ReportFiler given the same lays the pages
    // out as this printer does.
    PageSetup pageSetup() const;

protected:
    Output startOutput() override;
    void finishOutput() override;
    void cancelOutput() noexcept override;

private:
    void sendPages();

    PrintDestination destination_;
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
    QString printerName_;
    PageStream laidOut_;
    std::unique_ptr<fileio::TempFile> pdfFile_;
};

} // namespace report
