#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace forms {

// The colour dialog, as one seam that tests answer from a script.
struct ColorDialogRequest {
    QColor initial; // the colour the dialog starts from
    QString title;
    QWidget* owner = nullptr;
};

// The colour chosen, or nullopt on Cancel.
std::optional<QColor> runColorDialog(const ColorDialogRequest& request);

using ColorDialogHandler = std::function<std::optional<QColor>(const ColorDialogRequest&)>;
// Tests install a handler that answers instead of the dialog; an empty one restores it.
void setColorDialogHandler(ColorDialogHandler handler);

} // namespace forms
