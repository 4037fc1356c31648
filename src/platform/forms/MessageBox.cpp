/*
 * Routes every message box through one entry point: showMessage hands the Message to an installed
 * test handler when one is set, and otherwise runBox builds a QMessageBox from it. The ButtonKinds
 * table maps this module's button bits to Qt's standard buttons both ways. runBox uses it to add
 * the buttons, pick the default and escape buttons, and turn the clicked button back into a
 * MessageButton value. The helpers at the end fill in fixed titles, icons, buttons and defaults.
 */
#include "platform/forms/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <array>
#include <utility>

namespace forms {
namespace {

// A function-local static, so one handler is shared by every call; an empty std::function means no
// handler is installed.
MessageHandler& installedHandler() {
    static MessageHandler handler;
    return handler;
}

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonKind {
    MessageButton ours;
    QMessageBox::StandardButton box;
};
// The default-button loop takes the first match in this order, so a defaultButton of Yes | No
// selects Yes.
constexpr std::array<ButtonKind, 5> ButtonKinds = {{
    {Yes, QMessageBox::Yes},
    {YesToAll, QMessageBox::YesToAll},
    {No, QMessageBox::No},
    {Ok, QMessageBox::Ok},
    {Cancel, QMessageBox::Cancel},
}};

// Closing the box without a button means the most cautious answer it offers.
int escapeAnswer(int buttons) {
    // Examples: Yes | No gives No, Ok | Cancel gives Cancel, Yes alone gives Yes, and YesToAll
    // alone gives 0.
    if (buttons & Cancel)
        return Cancel;
    if (buttons & No)
        return No;
    if (buttons & Ok)
        return Ok;
    return buttons & Yes;
}

int runBox(const Message& message) {
    // A value with none of the five bits, such as 0, shows Ok alone; stray bits beside valid ones
    // are kept, and the loops ignore them.
    const int buttons =
        (message.buttons & (Ok | Cancel | Yes | No | YesToAll)) ? message.buttons : Ok;
    QMessageBox box(boxIcon(message.icon), message.title, message.text, QMessageBox::NoButton,
                    message.owner);
    for (const ButtonKind& kind : ButtonKinds) {
        if (buttons & kind.ours)
            box.addButton(kind.box);
    }
    for (const ButtonKind& kind : ButtonKinds) {
        // Only a default that the box actually shows is set; if none matches, Qt chooses.
        if ((message.defaultButton & kind.ours) && (buttons & kind.ours)) {
            box.setDefaultButton(kind.box);
            break;
        }
    }
    const int escape = escapeAnswer(buttons);
    for (const ButtonKind& kind : ButtonKinds) {
        if (escape == kind.ours)
            box.setEscapeButton(kind.box);
    }
    if (message.beep)
        QApplication::beep();
    box.exec();
    const auto* clicked = box.clickedButton();
    // The buttons check matters: box.button returns null for a button that was never added, which
    // would match a null clickedButton.
    for (const ButtonKind& kind : ButtonKinds) {
        if ((buttons & kind.ours) && clicked == box.button(kind.box))
            return kind.ours;
    }
    // Nothing matched, as when the box closed with no escape button, so the most cautious answer
    // is returned.
    return escape;
}

} // namespace

int showMessage(const Message& message) {
    // The handler's answer is returned as it is, whether or not the message offers that button.
    if (const MessageHandler& handler = installedHandler())
        return handler(message);
    return runBox(message);
}

void setMessageHandler(MessageHandler handler) {
    installedHandler() = std::move(handler);
}

void showError(QWidget* owner, const QString& text) {
    showMessage({text, "Error", Ok, MessageIcon::Error, Ok, false, owner});
}

void showNotice(QWidget* owner, const QString& text, const QString& title) {
    showMessage({text, title, Ok, MessageIcon::Information, Ok, false, owner});
}

bool askYesNo(QWidget* owner, const QString& text, const QString& title) {
    // Closing the box gives No, so it returns false.
    return showMessage({text, title, Yes | No, MessageIcon::Question, Yes, false, owner}) == Yes;
}

bool askWarning(QWidget* owner, const QString& text) {
    return showMessage({text, "Warning", Yes | No, MessageIcon::Warning, Yes, true, owner}) == Yes;
}

} // namespace forms
