#pragma once

#include "model/OpenDatabase.h"
#include "platform/report/PrintDestination.h"
#include "platform/report/ReportFiler.h"
#include "platform/report/ReportPrinter.h"
#include "reports/ReportRecord.h"
#include "reports/ReportRun.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace report {
class PageStream;
}

namespace reports {

// The report status window: created by the chooser for one run, which it starts as soon as it
// is shown and follows page by page. While the report runs, its one button cancels the run and
// nothing else closes the window; when the run has ended the button becomes OK and closes it.
// A run that fails says why and ends as a cancelled one: a partial text file or PDF file never
// replaces its target.
class TReportForm : public QDialog {
    Q_OBJECT

public:
    TReportForm(QWidget* owner, model::OpenDatabase& database, const ReportDefinition& definition);

    // What the chooser sets before it shows the window.
    void setOutputMode(OutputMode mode) { mode_ = mode; }
    // Where a printed run goes; its paper is the paper of every mode.
    void setPrintDestination(const report::PrintDestination& destination);
    void setLandscape(bool landscape);
    // Mode 3: the text file's path.
    void setTextFileName(const QString& path) { textFileName_ = path; }
    // Mode 2: where the pages go; the caller keeps the stream.
    void setPreviewStream(report::PageStream* stream) { stream_ = stream; }

    // After the window has closed: the run did not complete (cancelled, failed, or never
    // started).
    bool aborted() const { return aborted_; }
    bool running() const { return running_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void FormActivate();
    void BitBtn1Click();
    report::ReportEngine& engine();
    void runReport();
    void showEndState(const QString& error);

    model::OpenDatabase& database_;
    const ReportDefinition& definition_;
    OutputMode mode_ = OutputMode::Printer;
    QString textFileName_;
    report::PageStream* stream_ = nullptr;
    bool started_ = false;
    bool running_ = false;
    bool aborted_ = true;

    QLabel* Label1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    report::ReportPrinter MyReportPrinter;
    report::ReportFiler MyReportFiler;
};

} // namespace reports
