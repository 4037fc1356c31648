#include "platform/forms/FontDialog.h"

#include <QFontDialog>

#include <utility>

namespace forms {
namespace {

FontDialogHandler& installedHandler() {
    static FontDialogHandler handler;
    return handler;
}

} // namespace

std::optional<QFont> runFontDialog(const FontDialogRequest& request) {
    if (const FontDialogHandler& handler = installedHandler())
        return handler(request);
    QFontDialog dialog(request.initial, request.owner);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFont();
}

void setFontDialogHandler(FontDialogHandler handler) {
    installedHandler() = std::move(handler);
}

} // namespace forms
