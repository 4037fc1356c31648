/*
 * Turns stored font descriptions into QFonts and gives them to a window's components. The face
 * substitutions are registered on the first availableFamily call, so toQFont and ApplyFonts
 * resolve names through them. ApplyFonts maps each component's kind to the label, edit or button
 * font, copies only the face and style, then widens labels whose text no longer fits.
 */
#include "ui/Fonts.h"

#include "ui/Components.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <mutex>

namespace ui {
namespace {

constexpr const char* FallbackFamily = "Arial";

// The Windows faces that stored settings name most, mapped once to their metric-compatible
// Liberation faces, so that texts keep the widths the windows were laid out for.
void installSubstitutes() {
    static std::once_flag once;
    // call_once keeps repeated calls, and concurrent first calls, from registering the
    // substitutions more than once.
    std::call_once(once, [] {
        QFont::insertSubstitution("Arial", "Liberation Sans");
        QFont::insertSubstitution("Courier New", "Liberation Mono");
        QFont::insertSubstitution("Times New Roman", "Liberation Serif");
    });
}

bool systemHas(const QString& family) {
    // A name counts as present when the system has it or has any face registered as its
    // substitute, so "Arial" counts when Liberation Sans is installed.
    if (QFontDatabase::hasFamily(family))
        return true;
    const QStringList substitutes = QFont::substitutes(family);
    return std::any_of(substitutes.begin(), substitutes.end(), [](const QString& substitute) {
        return QFontDatabase::hasFamily(substitute);
    });
}

enum class ControlFont { Label, Edit, Button, None };

// Every enumerator has a case, so the return after the switch covers only a value outside the
// enum.
ControlFont controlFontFor(ComponentKind kind) {
    switch (kind) {
    case ComponentKind::Label:
    case ComponentKind::ListBox:
    case ComponentKind::CheckBox:
    case ComponentKind::RadioButton:
    case ComponentKind::GroupBox:
        return ControlFont::Label;
    case ComponentKind::StringGrid:
    case ComponentKind::EditBox:
    case ComponentKind::MaskedEditBox:
    case ComponentKind::ComboBox:
        return ControlFont::Edit;
    case ComponentKind::Button:
        return ControlFont::Button;
    case ComponentKind::SpeedButton:
    case ComponentKind::Bevel:
    case ComponentKind::Other:
        return ControlFont::None;
    }
    return ControlFont::None;
}

void giveFaceAndStyle(QWidget& component, const QFont& chosen) {
    // The component's own font carries only what was set on it, so its size stays its own (or
    // its parent's) after the face and style are set.
    QFont font = component.font();
    font.setFamily(chosen.family());
    font.setWeight(chosen.weight());
    font.setItalic(chosen.italic());
    font.setUnderline(chosen.underline());
    font.setStrikeOut(chosen.strikeOut());
    component.setFont(font);
}

} // namespace

QString availableFamily(const QString& name) {
    installSubstitutes();
    // Surrounding spaces are dropped, and an empty or blank name goes straight to the fallback.
    const QString trimmed = name.trimmed();
    if (!trimmed.isEmpty() && systemHas(trimmed))
        return trimmed;
    return FallbackFamily;
}

QFont toQFont(const model::FontSpec& spec) {
    QFont font(availableFamily(QString::fromStdString(spec.faceName)));
    // For example, 4 points becomes 6 and 96 becomes 72.
    font.setPointSize(std::clamp<int>(spec.pointSize, SmallestFontSize, LargestFontSize));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeout);
    return font;
}

void takeFont(model::FontSpec& spec, const QFont& font) {
    spec.faceName = font.family().toStdString();
    // A pixel-sized font reports a point size of −1, so the stored size is kept rather than
    // overwritten.
    if (font.pointSize() > 0)
        spec.pointSize = std::clamp(font.pointSize(), SmallestFontSize, LargestFontSize);
    spec.bold = font.bold();
    spec.italic = font.italic();
    spec.underline = font.underline();
    spec.strikeout = font.strikeOut();
}

void fitLabelsToText(QWidget& window) {
    for (QWidget* component : componentsOf(window)) {
        auto* label = qobject_cast<QLabel*>(component);
        // Skipped: non-labels, wrapping labels, empty labels, and labels whose parent has a
        // layout, which sizes them itself.
        if (label == nullptr || label->wordWrap() || label->text().isEmpty() ||
            (label->parentWidget() != nullptr && label->parentWidget()->layout() != nullptr))
            continue;
        const int needed = label->sizeHint().width();
        // A 100-pixel label whose text needs 130 grows by 30: a centred one moves 15 to the left,
        // a right-aligned one 30, and any other keeps its left edge.
        const int growth = needed - label->width();
        if (growth <= 0)
            continue;
        int left = label->x();
        if (label->alignment() & Qt::AlignHCenter)
            left -= growth / 2;
        else if (label->alignment() & Qt::AlignRight)
            left -= growth;
        label->setGeometry(left, label->y(), needed, label->height());
    }
}

void ApplyFonts(QWidget& window, const model::Settings& settings) {
    // Each font is converted once per call and then shared by every component.
    const QFont labelFont = toQFont(settings.labelFont);
    const QFont editFont = toQFont(settings.editFont);
    const QFont buttonFont = toQFont(settings.buttonFont);
    for (QWidget* component : componentsOf(window)) {
        switch (controlFontFor(componentKind(*component))) {
        case ControlFont::Label:
            giveFaceAndStyle(*component, labelFont);
            break;
        case ControlFont::Edit:
            giveFaceAndStyle(*component, editFont);
            break;
        case ControlFont::Button:
            giveFaceAndStyle(*component, buttonFont);
            break;
        case ControlFont::None:
            break;
        }
    }
    // This runs after the faces change, since a wider or bold face can widen a label's text.
    fitLabelsToText(window);
}

} // namespace ui
