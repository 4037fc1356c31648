/*
 * Walks a window's widget tree to list its named controls, and sorts each control into a kind by
 * its Qt class. collect recurses depth first, keeping named widgets and skipping separate windows.
 * componentKind tests the classes in a fixed order, and the first match decides.
 */
#include "ui/Components.h"

#include "platform/forms/DbGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

namespace ui {
namespace {

bool isDesignName(const QString& name) {
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

void collect(const QObject& parent, std::vector<QWidget*>& components) {
    for (QObject* child : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget->isWindow())
            continue;
        if (isDesignName(widget->objectName()))
            components.push_back(widget);
        // This recursion runs even for widgets that are not components themselves, so named
        // controls inside an unnamed container are still found. A child window's whole subtree is
        // skipped by the continue above.
        collect(*widget, components);
    }
}

} // namespace

std::vector<QWidget*> componentsOf(const QWidget& window) {
    std::vector<QWidget*> components;
    collect(window, components);
    return components;
}

ComponentKind componentKind(const QWidget& component) {
    const QWidget* widget = &component;
    if (qobject_cast<const QLabel*>(widget))
        return ComponentKind::Label;
    if (qobject_cast<const QListView*>(widget))
        return ComponentKind::ListBox;
    // The viewer grid is a data grid with fonts of its own, not a string grid.
    if (qobject_cast<const QTableView*>(widget) && !qobject_cast<const forms::DbGrid*>(widget))
        return ComponentKind::StringGrid;
    if (qobject_cast<const QCheckBox*>(widget))
        return ComponentKind::CheckBox;
    // A line edit with any input mask at all counts as masked.
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->inputMask().isEmpty() ? ComponentKind::EditBox : ComponentKind::MaskedEditBox;
    if (qobject_cast<const QRadioButton*>(widget))
        return ComponentKind::RadioButton;
    if (qobject_cast<const QPushButton*>(widget))
        return ComponentKind::Button;
    if (qobject_cast<const QGroupBox*>(widget))
        return ComponentKind::GroupBox;
    if (qobject_cast<const QComboBox*>(widget))
        return ComponentKind::ComboBox;
    if (qobject_cast<const QToolButton*>(widget))
        return ComponentKind::SpeedButton;
    // Only a plain QFrame with no children is a bevel. A QLabel, a QFrame subclass, fails the
    // exact class test, and a panel holding a caption label has children, so it is Other.
    if (widget->metaObject() == &QFrame::staticMetaObject && widget->children().isEmpty())
        return ComponentKind::Bevel;
    return ComponentKind::Other;
}

} // namespace ui
