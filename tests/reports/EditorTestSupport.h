#pragma once

// Fixtures of the definition editor's and the layout designer's Qt Test programs: message boxes
// answered from a script, and modal windows driven in turn as they open.

#include "platform/forms/MessageBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <vector>

namespace editor_test {

// Every message box shown, answered from a script; once it runs out, with the box's default
// button (OK when it has none).
class MessageScript {
public:
    MessageScript() {
        forms::setMessageHandler([this](const forms::Message& message) {
            messages.push_back(message);
            if (!answers.empty()) {
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            }
            return message.defaultButton != 0 ? message.defaultButton : int{forms::Ok};
        });
    }
    ~MessageScript() { forms::setMessageHandler({}); }
    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

    QStringList texts() const {
        QStringList result;
        for (const forms::Message& message : messages)
            result << message.text;
        return result;
    }

    std::vector<forms::Message> messages;
    std::deque<int> answers;
};

// Runs one step on each modal window that opens, in order, on a later turn of the event loop
// (so that a step may open further modal windows). A modal window that no step is left for is
// closed after two seconds and counted, so a test that went wrong fails instead of hanging.
class ModalScript {
public:
    ModalScript() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start();
    }

    template <class Dialog> void then(std::function<void(Dialog&)> step) {
        steps_.push_back([step](QWidget* widget) {
            auto* dialog = qobject_cast<Dialog*>(widget);
            if (dialog == nullptr)
                return false;
            QTimer::singleShot(0, dialog, [step, dialog] { step(*dialog); });
            return true;
        });
    }

    bool done() const { return steps_.empty(); }
    int unexpected = 0; // modal windows no step was left for

private:
    void look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || handled_.contains(modal)) {
            waiting_.invalidate();
            return;
        }
        if (!steps_.empty() && steps_.front()(modal)) {
            steps_.pop_front();
            handled_ << modal;
            return;
        }
        if (!waiting_.isValid())
            waiting_.start();
        else if (waiting_.elapsed() > 2000) {
            ++unexpected;
            handled_ << modal;
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
        }
    }

    QTimer timer_;
    QElapsedTimer waiting_;
    std::deque<std::function<bool(QWidget*)>> steps_;
    QList<QPointer<QWidget>> handled_;
};

} // namespace editor_test
