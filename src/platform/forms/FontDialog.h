#pragma once

#include <QColor>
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

// The font dialog of documents that print in colour: a face, a style, a size from a fixed range,
// underline, strike-out and a text colour, with a sample. Qt's own font dialog offers every
// size and no colour, so this is a dialog of its own, behind a seam of its own.
struct FontChoice {
    QFont font; // face, point size and styles
    QColor color;
    friend bool operator==(const FontChoice&, const FontChoice&) = default;
};

struct FontChoiceRequest {
    QFont initial;        // face, size and styles the dialog starts from
    QColor color;         // the colour it starts from
    int smallestSize = 0; // the sizes offered, in points; a size outside them starts at
    int largestSize = 0;  // the nearer end
    QString title;
    QWidget* owner = nullptr;
};

// The choice, or nullopt on Cancel.
std::optional<FontChoice> runFontChoiceDialog(const FontChoiceRequest& request);

using FontChoiceHandler = std::function<std::optional<FontChoice>(const FontChoiceRequest&)>;
// Tests install a handler that answers instead of the dialog; an empty one restores it.
void setFontChoiceHandler(FontChoiceHandler handler);

} // namespace forms
