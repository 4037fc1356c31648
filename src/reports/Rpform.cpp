/*
 * Runs one report in a fixed-size modal status window and shows its outcome on the window's one
 * button. The caller sets the mode, destination, orientation, text file name or preview stream
 * before showing it. showEvent then defers FormActivate by a zero timer, and runReport executes
 * the report on the engine the mode picks. The printer and the filer share one status handler that
 * writes into Label1, and the filer copies the printer's page setup whenever the destination or
 * orientation changes. While running_ is set, Cancel aborts the run and the window refuses to
 * close; afterwards the button reads OK.
 */
#include "reports/Rpform.h"

#include "platform/forms/AnsiText.h"
#include "platform/forms/ErrorText.h"
#include "platform/forms/MessageBox.h"
#include "reports/ReportTextFile.h"
#include "ui/Presentation.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include <optional>

namespace reports {
namespace {

const QString CancelCaption = QStringLiteral("Cancel");
const QString OkCaption = QStringLiteral("OK");

} // namespace

TReportForm::TReportForm(QWidget* owner, model::OpenDatabase& database,
                         const ReportDefinition& definition)
    : QDialog(owner), database_(database), definition_(definition) {
    setObjectName("ReportForm");
    setWindowTitle("Report Status Screen");
    // No close box: while a report runs only its Cancel button ends it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(300, 150);

    Label1 = new QLabel("Printing Status", this);
    Label1->setObjectName("Label1");
    QFont bold("Arial");
    bold.setPixelSize(16);
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(10, 10, 280, 80);

    BitBtn1 = new QPushButton(CancelCaption, this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(105, 104, 90, 32);
    // Default button, so Enter presses it: Cancel during the run, OK afterwards.
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TReportForm::BitBtn1Click);

    MyReportPrinter.Title = QStringLiteral("Test Report");
    // Both engines get this handler, so whichever one the mode selects writes its status into
    // Label1.
    const auto showStatus = [this](const QString& status) { Label1->setText(status); };
    MyReportPrinter.setStatusHandler(showStatus);
    MyReportFiler.setStatusHandler(showStatus);
}

void TReportForm::setPrintDestination(const report::PrintDestination& destination) {
    MyReportPrinter.setDestination(destination);
    // The preview and the text file break their pages where the printer would.
    MyReportFiler.setPageSetup(MyReportPrinter.pageSetup());
    // The print queue shows the job as "Test Report"; a PDF file is titled after its report.
    if (destination.kind == report::PrintDestination::Kind::PdfFile)
        MyReportPrinter.Title = forms::fromAnsi(definition_.ReportName);
}

void TReportForm::setLandscape(bool landscape) {
    // The filer holds a copy of the page setup, so the copy is refreshed after each orientation
    // change.
    MyReportPrinter.setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    MyReportFiler.setPageSetup(MyReportPrinter.pageSetup());
}

void TReportForm::showEvent(QShowEvent* event) {
    // FormActivate's started_ check keeps a second show from starting a second run.
    if (!event->spontaneous()) {
        ui::PresentDialog(*this, database_);
        // The run starts once the window is up and its event loop turns.
        QTimer::singleShot(0, this, &TReportForm::FormActivate);
    }
    QDialog::showEvent(event);
}

void TReportForm::closeEvent(QCloseEvent* event) {
    if (running_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Escape acts as the Cancel button while the report runs, and as OK afterwards.
void TReportForm::reject() {
    BitBtn1Click();
}

void TReportForm::BitBtn1Click() {
    if (running_) {
        // This only requests a stop; runReport reads aborted_ from the engine once execute
        // returns, and the window stays open.
        engine().abort();
        return;
    }
    // A press before the deferred run starts: with started_ set here, FormActivate never runs, and
    // aborted_ keeps its initial true, so the label reads "Report Canceled!".
    if (!started_) {
        started_ = true;
        showEndState(QString());
        return;
    }
    // Also reached through Escape, so the window closes as Accepted either way; callers learn the
    // outcome from aborted().
    done(QDialog::Accepted);
}

report::ReportEngine& TReportForm::engine() {
    if (mode_ == OutputMode::Printer)
        return MyReportPrinter;
    return MyReportFiler;
}

void TReportForm::FormActivate() {
    if (started_)
        return;
    started_ = true;
    runReport();
}

void TReportForm::runReport() {
    report::ReportEngine& engine = this->engine();
    std::optional<ReportTextFile> textFile;
    if (mode_ == OutputMode::TextFile) {
        // In text mode the ReportRun receives the text file and the filer's own stream is cleared;
        // in every other mode the filer gets the caller's preview stream.
        textFile.emplace(textFileName_);
        MyReportFiler.setOutputStream(nullptr);
    } else {
        MyReportFiler.setOutputStream(stream_);
    }
    QString error;
    running_ = true;
    try {
        ReportRun run(engine, definition_,
                      {database_.MyTable, database_.settings, database_.formats}, mode_,
                      textFile ? &*textFile : nullptr);
        engine.execute();
        aborted_ = engine.aborted();
    } catch (const std::exception& failure) {
        aborted_ = true;
        error = forms::errorText(failure);
    }
    // Cleared on both paths before the end state, so the error box and the OK button come with a
    // window that can close.
    running_ = false;
    showEndState(error);
}

void TReportForm::showEndState(const QString& error) {
    report::ReportEngine& engine = this->engine();
    // updateStatus passes the new format through the status handler into Label1.
    engine.StatusFormat =
        aborted_ ? QStringLiteral("\rReport Canceled!") : QStringLiteral("\rReport Completed!");
    engine.updateStatus();
    BitBtn1->setText(OkCaption);
    if (!error.isEmpty())
        forms::showError(this, error);
}

} // namespace reports
