#pragma once

#include <QFont>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace forms {

// The font dialog, as one seam that tests answer from a script.
struct FontDialogRequest {
    QFont initial; // the font the dialog starts from
    QString title;
    QWidget* owner = nullptr;
};

// The font chosen (name, size and style), or nullopt on Cancel.
std::optional<QFont> runFontDialog(const FontDialogRequest& request);

using FontDialogHandler = std::function<std::optional<QFont>(const FontDialogRequest&)>;
// Tests install a handler that answers instead of the dialog; an empty one restores it.
void setFontDialogHandler(FontDialogHandler handler);

} // namespace forms
