#pragma once

// A window's components as the presentation rules see them: the controls the window's design
// names, in a fixed order, each of one kind.

#include <vector>

class QWidget;

namespace ui {

// The window's components: every widget inside it that carries a name of the design, in the
// order of creation under each parent, parents before their children. Widgets that a control
// makes for itself (Qt names them "qt_..." or leaves them unnamed) and other windows owned by
// this one are not components.
std::vector<QWidget*> componentsOf(const QWidget& window);

// The kinds of component the scaling, font and colour rules tell apart.
enum class ComponentKind {
    Label,
    ListBox,
    StringGrid,
    CheckBox,
    EditBox,
    RadioButton,
    MaskedEditBox,
    Button,
    GroupBox,
    ComboBox,
    SpeedButton,
    Bevel, // a bare frame that draws only a border
    Other,
};

ComponentKind componentKind(const QWidget& component);

} // namespace ui
