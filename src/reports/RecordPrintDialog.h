#pragma once

#include "platform/report/PrintDestination.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace reports {

// The system's print dialog for printing one record, as a seam that tests answer from a script.
struct PrintDialogRequest {
    report::PrintDestination printer; // the printer the dialog starts on
    QString pdfFolder;                // where a PDF file is offered first
    QWidget* owner = nullptr;
};

struct PrintChoice {
    report::PrintDestination destination; // one of the system's printers, or a PDF file
    int copies = 1;
};

// The choice, or nothing when the dialog was cancelled. A system without a printer has only a
// PDF file to offer: its name is asked for through the file dialog, for one copy.
std::optional<PrintChoice> runPrintDialog(const PrintDialogRequest& request);

using PrintDialogHandler = std::function<std::optional<PrintChoice>(const PrintDialogRequest&)>;
// Tests install a handler that answers instead of the dialog; an empty one restores it.
void setPrintDialogHandler(PrintDialogHandler handler);

} // namespace reports
