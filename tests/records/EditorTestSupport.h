#pragma once

// Fixtures of the record editor's Qt Test programs: an item table in a private folder, opened as
// the open database; message boxes recorded and answered from a script; and the editor run
// modally with a test's actions inside its loop.

#include "model/ItemTable.h"
#include "model/OpenDatabase.h"
#include "platform/forms/MessageBox.h"
#include "records/Edit1.h"
#include "support/GuiTestMain.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace editor_test {

// Every message box shown, answered from a script (OK when the script is empty).
class MessageRecorder {
public:
    MessageRecorder() {
        forms::setMessageHandler([this](const forms::Message& message) {
            messages.push_back(message);
            if (answers.empty())
                return static_cast<int>(forms::Ok);
            const int answer = answers.front();
            answers.pop_front();
            return answer;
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
    std::deque<int> answers;
};

// One item as field name and text, the way the engine takes any field as text.
using ItemValues = std::map<std::string, std::string>;

// A named control of a window; a missing name ends the program, since every later line would
// read a null pointer.
template <class T> T* control(const QObject& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr)
        qFatal("No control named %s", name);
    return found;
}

// An item table HOME.DBF in a private folder, open as the database, with its lists beside it
// and the program folder below it.
class OpenItemTable {
    QTemporaryDir dir_; // first made, last removed: the table closes before its folder goes

public:
    explicit OpenItemTable(const std::vector<ItemValues>& items = {}) {
        QDir(dir_.path()).mkpath("program");
        database.program.programFolder = dir_.filePath("program");
        database.basePath = dir_.filePath("HOME");
        dbase::Table::create(path().toStdString(), model::itemTableFieldDefs());
        database.MyTable.setDatabaseName(dir_.path().toStdString());
        database.MyTable.setTableName("HOME.DBF");
        database.open();
        for (const ItemValues& item : items)
            add(item);
        database.MyTable.first();
    }

    QString path() const { return dir_.filePath("HOME.DBF"); }
    QString file(const QString& name) const { return dir_.filePath(name); }

    void add(const ItemValues& item) {
        dbase::Table& table = database.MyTable;
        table.insert();
        for (const auto& [field, text] : item)
            table.setFieldText(table.fieldIndex(field), text);
        table.post();
    }

    // A field of the record at the row, as the engine gives it.
    std::string text(int row, const char* field) const {
        return database.MyTable.recordAt(row).text(database.MyTable.fieldIndex(field));
    }
    std::optional<double> number(int row, const char* field) const {
        return database.MyTable.recordAt(row).number(database.MyTable.fieldIndex(field));
    }
    int count() const { return database.MyTable.recordCount(); }

    model::OpenDatabase database;
};

// Runs act while the editor is shown modally for the mode, then closes the editor if act left
// it open, so that a failing check cannot hang the program.
inline void runEditor(records::TMyEdit& editor, model::EditorMode mode,
                      const std::function<void()>& act) {
    QTimer::singleShot(0, &editor, [&editor, &act] {
        QApplication::setActiveWindow(&editor);
        act();
        if (editor.isVisible())
            editor.reject();
    });
    editor.ShowModal(mode);
}

// Moves the focus on as a click elsewhere in the window does, so the box is left.
inline void leaveTo(QWidget* next) {
    next->setFocus(Qt::MouseFocusReason);
}

} // namespace editor_test
