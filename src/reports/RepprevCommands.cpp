// The preview window's commands: the boxes, the page and zoom changes, colour and the prints.
#include "reports/Repprev.h"

#include "platform/forms/ErrorText.h"
#include "platform/forms/MessageBox.h"
#include "platform/report/FilePreview.h"
#include "reports/OverrideCursor.h"
#include "reports/PrtRange.h"
#include "reports/RepprevRules.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

namespace reports {

void TMyPreview::MyFilePreviewPageChange(int page) {
    // 3
    PageEdit->setText(QString::number(page));
    PageLabel->setText(pageLabelText(page, 1, MyFilePreview->pageCount()));
}

void TMyPreview::MyFilePreviewZoomChange(double percent) {
    // 4
    ZoomEdit->setText(zoomText(percent, database_.formats.regional.decimal));
}

void TMyPreview::ZoomEditExit() {
    // 5: other text stays in the box and changes nothing; a factor beyond the limits is
    // brought to the nearer one, which the box then shows.
    const std::optional<double> typed =
        readZoomText(ZoomEdit->text(), database_.formats.regional.decimal);
    if (!typed)
        return;
    if (*typed != MyFilePreview->zoomFactor())
        MyFilePreview->setZoomFactor(*typed);
    MyFilePreviewZoomChange(MyFilePreview->zoomFactor());
}

void TMyPreview::PageEditExit() {
    // 6, likewise for pages beyond the first and the last.
    const std::optional<int> typed = readPageText(PageEdit->text());
    if (!typed)
        return;
    if (*typed != MyFilePreview->pageNumber())
        MyFilePreview->setPage(*typed);
    MyFilePreviewPageChange(MyFilePreview->pageNumber());
}

void TMyPreview::DoZoomPageWidth() {
    // 7
    MyFilePreview->setZoomFactor(MyFilePreview->zoomPageWidthFactor());
}

void TMyPreview::DoZoomPage() {
    MyFilePreview->setZoomFactor(MyFilePreview->zoomPageFactor());
}

void TMyPreview::DoUseColor() {
    // 8
    MyFilePreview->setMonochrome(!MyFilePreview->monochrome());
    MenuUseColor->setChecked(!MyFilePreview->monochrome());
}

void TMyPreview::DoPrintPage() {
    // 10
    printPages(MyFilePreview->pageNumber(), MyFilePreview->pageNumber());
}

void TMyPreview::DoPrintReport() {
    // 11
    printPages(1, MyFilePreview->pageCount());
}

void TMyPreview::DoPrintRange() {
    // 12
    TPrintRange range(this, database_, MyFilePreview->pageCount());
    range.exec();
    if (range.chosen())
        printPages(range.firstPage(), range.lastPage());
}

void TMyPreview::printPages(int firstPage, int lastPage) {
    if (MyFilePrinter.printing()) {
        forms::showError(this, "Previous print job has not yet finished.  Try again later.");
        return;
    }
    const std::optional<report::PrintDestination> destination = destinationForPrint();
    if (!destination)
        return;
    try {
        // The window answers while the pages go out: the user may read on meanwhile.
        const OverrideCursor busy(Qt::BusyCursor);
        MyFilePrinter.setDestination(*destination);
        MyFilePrinter.print(firstPage, lastPage);
    } catch (const std::exception& error) {
        forms::showError(this, forms::errorText(error));
    }
}

// The chosen printer; on a system without printers, a PDF file, asked for each time.
std::optional<report::PrintDestination> TMyPreview::destinationForPrint() {
    if (printer_.kind != report::PrintDestination::Kind::Printer ||
        !report::printerNames().isEmpty())
        return printer_;
    const std::optional<QString> path = forms::runFileDialog(MyPdfDialog);
    if (!path)
        return std::nullopt;
    MyPdfDialog.initialPath = *path;
    return report::PrintDestination::pdfFile(*path);
}

} // namespace reports
