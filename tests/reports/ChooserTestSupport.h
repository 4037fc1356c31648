#pragma once

// Fixtures of the report windows' Qt Test programs: an item table opened as the database with
// the report definition file in its program folder, message boxes and file dialogs answered
// from a script, and the status windows of runs watched and closed.

#include "model/ItemTable.h"
#include "model/OpenDatabase.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/MessageBox.h"
#include "reports/ReportFile.h"
#include "reports/Rpform.h"
#include "support/GuiTestMain.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace chooser_test {

// Every message box shown, answered OK.
class MessageRecorder {
public:
    MessageRecorder() {
        forms::setMessageHandler([this](const forms::Message& message) {
            messages.push_back(message);
            return static_cast<int>(forms::Ok);
        });
    }
    ~MessageRecorder() { forms::setMessageHandler({}); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QStringList texts() const {
        QStringList result;
        for (const forms::Message& message : messages)
            result << message.text;
        return result;
    }

    std::vector<forms::Message> messages;
};

// Every file dialog run, answered from a script (Cancel when the script is empty).
class FileDialogScript {
public:
    FileDialogScript() {
        forms::setFileDialogHandler([this](const forms::FileDialogRequest& request) {
            requests.push_back(request);
            std::optional<QString> answer;
            if (!answers.empty()) {
                answer = answers.front();
                answers.pop_front();
            }
            return answer;
        });
    }
    ~FileDialogScript() { forms::setFileDialogHandler({}); }
    FileDialogScript(const FileDialogScript&) = delete;
    FileDialogScript& operator=(const FileDialogScript&) = delete;

    std::vector<forms::FileDialogRequest> requests;
    std::deque<std::optional<QString>> answers;
};

// A named control of a window; a missing name ends the program, since every later line would
// read a null pointer.
template <class T> T* control(const QObject& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr)
        qFatal("No control named %s", name);
    return found;
}

using Item = std::map<std::string, std::string>;

inline std::vector<Item> fiveItems() {
    return {{{"Item", "Television"}, {"Location", "Living Room"}, {"Quantity", "1"}},
            {{"Item", "Couch"}, {"Location", "Living Room"}, {"Quantity", "1"}},
            {{"Item", "Chair"}, {"Location", "Kitchen"}, {"Quantity", "4"}},
            {{"Item", "Toaster"}, {"Location", "Kitchen"}},
            {{"Item", "Lamp"}, {"Location", "Bedroom"}, {"Quantity", "2"}}};
}

// An item table HOME.DBF in a private folder, open as the database, and the program folder
// below it with the built-in report definitions.
class ReportDatabase {
    QTemporaryDir dir_; // first made, last removed: the table closes before its folder goes

public:
    explicit ReportDatabase(const std::vector<Item>& items = fiveItems()) {
        QDir(dir_.path()).mkpath("program");
        database.program.programFolder = dir_.filePath("program");
        reports::ensureReportFile(programFolder());
        database.basePath = dir_.filePath("HOME");
        dbase::Table::create(dir_.filePath("HOME.DBF").toStdString(), model::itemTableFieldDefs());
        dbase::Table& table = database.MyTable;
        table.setDatabaseName(dir_.path().toStdString());
        table.setTableName("HOME.DBF");
        database.open();
        table.beginBulk();
        for (const Item& item : items) {
            table.insert();
            for (const auto& [field, text] : item)
                table.setFieldText(table.fieldIndex(field), text);
            table.post();
        }
        table.endBulk();
        database.MyTable.first();
    }

    std::string programFolder() const { return database.program.programFolder.toStdString(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

    model::OpenDatabase database;
};

// Watches the status windows of the runs a test starts: records what each showed at its end
// and closes it with OK.
class StatusWatcher {
public:
    StatusWatcher() {
        // Every turn of the event loop, so that a run is seen at the first events it lets
        // through.
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start();
    }

    // Called once while each run goes on, with its window.
    std::function<void(reports::TReportForm&)> whileRunning;
    QStringList endStates; // the status label of each run once it has ended

private:
    void look() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* status = qobject_cast<reports::TReportForm*>(widget);
            if (status == nullptr || !status->isVisible())
                continue;
            auto* button = control<QPushButton>(*status, "BitBtn1");
            const QString label = control<QLabel>(*status, "Label1")->text();
            if (status->running()) {
                if (whileRunning && !seen_.contains(status)) {
                    seen_ << status;
                    whileRunning(*status);
                }
            } else if (button->text() == "OK") {
                endStates << label;
                button->click();
            }
        }
    }

    QTimer timer_;
    QList<QWidget*> seen_;
};

} // namespace chooser_test
