#include "app/ErrorReportApplication.h"

#include "platform/forms/ErrorText.h"
#include "platform/forms/MessageBox.h"

namespace app {

ErrorReportApplication::ErrorReportApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ErrorReportApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        // The table engine's errors (dbase::DatabaseError) are among these: their messages are
        // meant for the user as they stand.
        reportUnhandledError(forms::errorText(error));
    }
    return false;
}

void reportUnhandledError(const QString& text) {
    forms::Message message;
    message.text = text;
    message.title = "Pennyhold Inventory";
    message.buttons = forms::Ok;
    message.icon = forms::MessageIcon::Error;
    message.owner = QApplication::activeWindow();
    forms::showMessage(message);
}

} // namespace app
