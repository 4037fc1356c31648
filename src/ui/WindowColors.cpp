#include "ui/WindowColors.h"

#include "ui/WindowsColor.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPalette>
#include <QTableView>
#include <QWidget>

namespace ui {
namespace {

// A disabled control's text lies halfway between its text and its background: dimmer than the
// text, so it still looks disabled, yet readable on any set (the style's own light grey
// vanishes on the default silver).
void setText(QPalette& palette, QPalette::ColorRole role, const QColor& color,
             const QColor& background) {
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
    palette.setColor(QPalette::Disabled, role,
                     QColor((color.red() + background.red()) / 2,
                            (color.green() + background.green()) / 2,
                            (color.blue() + background.blue()) / 2));
}

void setBackground(QPalette& palette, QPalette::ColorRole role, const QColor& color) {
    palette.setColor(role, color);
}

template <typename Change> void recolor(QWidget* widget, Change change) {
    if (widget == nullptr)
        return;
    QPalette palette = widget->palette();
    change(palette);
    widget->setPalette(palette);
}

// A surface painted in its own background. Buttons fill their background from the button
// role, labels and frames from the window role.
void paintBackground(QWidget* widget, const QColor& background) {
    recolor(widget, [&](QPalette& palette) {
        setBackground(palette, widget->backgroundRole(), background);
    });
    if (widget != nullptr && !widget->isWindow())
        widget->setAutoFillBackground(true);
}

// A surface with its own texts: labels, radio buttons and check boxes.
void paintSurface(QWidget* widget, const QColor& background, const QColor& text) {
    paintBackground(widget, background);
    recolor(widget,
            [&](QPalette& palette) { setText(palette, QPalette::WindowText, text, background); });
}

// Boxes with a text field or a list: the field in Base and Text. A combo box that cannot be
// typed into is drawn as a button by the style, so its button colours follow too.
void paintBox(QWidget* widget, const QColor& background, const QColor& text) {
    recolor(widget, [&](QPalette& palette) {
        setBackground(palette, QPalette::Base, background);
        setBackground(palette, QPalette::AlternateBase, background);
        setBackground(palette, QPalette::Button, background);
        setText(palette, QPalette::Text, text, background);
        setText(palette, QPalette::ButtonText, text, background);
    });
}

// A list or grid: its cells, and the title row of a grid in the same colours. The selected row
// keeps the style's highlight, so it stands out whatever the set.
void paintList(QWidget* widget, const QColor& background, const QColor& text) {
    recolor(widget, [&](QPalette& palette) {
        setBackground(palette, QPalette::Base, background);
        setBackground(palette, QPalette::AlternateBase, background);
        setText(palette, QPalette::Text, text, background);
    });
    if (auto* grid = qobject_cast<QTableView*>(widget)) {
        for (QHeaderView* header : {grid->horizontalHeader(), grid->verticalHeader()})
            recolor(header, [&](QPalette& palette) {
                setBackground(palette, QPalette::Button, background);
                setText(palette, QPalette::ButtonText, text, background);
            });
    }
}

void forEach(const std::vector<QWidget*>& widgets, auto paint) {
    for (QWidget* widget : widgets)
        paint(widget);
}

} // namespace

void SetColors(const model::ColorSet& set, const ColorControls& controls) {
    const QColor main = roleColor(set, ColorRole::MainBackground);
    const QColor major = roleColor(set, ColorRole::MajorTitle);
    const QColor minor = roleColor(set, ColorRole::MinorTitle);
    paintBackground(controls.window, main);
    forEach(controls.panels, [&](QWidget* panel) { paintBackground(panel, main); });
    forEach(controls.majorTitles, [&](QWidget* label) { paintSurface(label, main, major); });
    forEach(controls.minorTitles, [&](QWidget* label) { paintSurface(label, main, minor); });
    forEach(controls.edits, [&](QWidget* edit) {
        paintBox(edit, roleColor(set, ColorRole::EditBackground),
                 roleColor(set, ColorRole::EditText));
    });
    forEach(controls.combos, [&](QWidget* combo) {
        paintBox(combo, roleColor(set, ColorRole::ComboBackground),
                 roleColor(set, ColorRole::ComboText));
    });
    forEach(controls.lists, [&](QWidget* list) {
        paintList(list, roleColor(set, ColorRole::ListBoxBackground),
                  roleColor(set, ColorRole::ListBoxText));
    });
    forEach(controls.radios, [&](QWidget* radio) {
        paintSurface(radio, roleColor(set, ColorRole::RadioBackground),
                     roleColor(set, ColorRole::RadioText));
    });
    forEach(controls.checks, [&](QWidget* check) {
        paintSurface(check, roleColor(set, ColorRole::CheckBackground),
                     roleColor(set, ColorRole::CheckText));
    });
}

} // namespace ui
