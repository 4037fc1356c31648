/*
 * Shows the colour dialog or lets an installed handler answer in its place; the handler is a
 * function-local static shared by both functions.
 */
#include "platform/forms/ColorDialog.h"

#include <QColorDialog>

#include <utility>

namespace forms {
namespace {

ColorDialogHandler& installedHandler() {
    static ColorDialogHandler handler;
    return handler;
}

} // namespace

std::optional<QColor> runColorDialog(const ColorDialogRequest& request) {
    // An empty std::function tests false, so the real dialog runs until a handler is set.
    if (const ColorDialogHandler& handler = installedHandler())
        return handler(request);
    QColorDialog dialog(request.initial, request.owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    // Cancel or an invalid choice both give nullopt.
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
        return std::nullopt;
    return dialog.selectedColor();
}

void setColorDialogHandler(ColorDialogHandler handler) {
    installedHandler() = std::move(handler);
}

} // namespace forms
