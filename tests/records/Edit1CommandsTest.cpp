// The record editor's commands: the three-way questions of New, Copy, Previous and Next, Enter
// through the chain of boxes, leaving the window, browse mode, the clipboard items, help and
// the print dialog of Ctrl+T.

#include "EditorTestSupport.h"

#include "platform/forms/HelpViewer.h"
#include "reports/RecordPrintDialog.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace editor_test;

namespace {

// The second item is the one the three-way tests edit. Its table row is index 1, and its stored
// Model, B1, shows whether Yes saved the change.
const std::vector<ItemValues> TwoItems = {{{"Item", "Amplifier"}, {"Model", "A1"}},
                                          {{"Item", "Bicycle"}, {"Model", "B1"}}};

QLineEdit* box(const records::TMyEdit& editor, const char* name) {
    return control<QLineEdit>(editor, name);
}

// The control of the design that holds the focus (a drop-down box for its edit part).
QString focusedControl(const records::TMyEdit& editor) {
    // The walk goes up from the focused widget to the first ancestor that has a design name,
    // skipping Qt's internal names that start with "qt_". It returns an empty string when no named
    // control has the focus.
    for (const QWidget* widget = editor.focusWidget(); widget != nullptr;
         widget = widget->parentWidget())
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_"))
            return widget->objectName();
    return {};
}

int currentPage(const records::TMyEdit& editor) {
    return control<QTabWidget>(editor, "MyTabbedNoteBook")->currentIndex();
}

} // namespace

// Each private slot is a Qt Test case. A slot ending in _data supplies the rows for the slot of
// the same name.
class Edit1CommandsTest : public QObject {
    Q_OBJECT

private slots:
    void threeWayQuestions_data();
    void threeWayQuestions();
    void unsavedNewRecordAsksBeforeEveryMove();
    void previousOnTheFirstRecordReloadsIt();
    void editingWithNoItemStartsANewOne();
    void enterMovesAlongTheChain_data();
    void enterMovesAlongTheChain();
    void exitAsksOnlyWhenInputWouldBeLost();
    void elevenCharacterQuantityAlwaysCountsAsChanged();
    void browseModeNeitherSavesNorAsks();
    void clipboardItemsActOnTextBoxesOnly();
    void menuKeysComeBeforeTheTextBoxes();
    void helpAndPrintRecord();
};

void Edit1CommandsTest::threeWayQuestions_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("stored");     // the changed model reached the table
    QTest::addColumn<QString>("item");    // what the Item box shows afterwards
    QTest::addColumn<QString>("model");   // and the Model box
    QTest::addColumn<QString>("caption"); // the window caption afterwards

    const QString newRecord = "Data has changed.  Update this record before creating new one?";
    const QString copy = "Data has changed.  Update this record before creating new one with "
                         "the current data?";
    const QString previous =
        "Data has changed.  Update this record before moving to the previous record?";
    const QString next = "Data has changed.  Update this record before moving to the next record?";
    struct Shown {
        QString item;
        QString model;
    };
    // Three rows are made per command. The Cancel row is the same for every command: the editor
    // stays on Bicycle with the typed Changed, the caption stays Edit, and nothing is stored.
    const auto rows = [&](const char* command, const QString& question, const Shown& afterYes,
                          const Shown& afterNo, const QString& caption) {
        const QString name = command;
        QTest::newRow(qPrintable(name + ", Yes")) << name << int(forms::Yes) << question << true
                                                  << afterYes.item << afterYes.model << caption;
        QTest::newRow(qPrintable(name + ", No")) << name << int(forms::No) << question << false
                                                 << afterNo.item << afterNo.model << caption;
        QTest::newRow(qPrintable(name + ", Cancel"))
            << name << int(forms::Cancel) << question << false << "Bicycle"
            << "Changed"
            << "Edit";
    };
    // New clears the boxes whichever way the question is answered. Yes only decides whether
    // Changed is saved first.
    rows("MenuNew", newRecord, {"", ""}, {"", ""}, "Edit (New Record)");
    // Copy starts a new record that keeps the typed values, whether or not the old record was
    // saved.
    rows("MenuCopyRecord", copy, {"Bicycle", "Changed"}, {"Bicycle", "Changed"},
         "Edit (New Copied Record)");
    // Previous moves to Amplifier with either answer.
    rows("MenuPrevious", previous, {"Amplifier", "A1"}, {"Amplifier", "A1"}, "Edit");
    // On the last item Next loads it again, as the table now holds it.
    rows("MenuNext", next, {"Bicycle", "Changed"}, {"Bicycle", "B1"}, "Edit");
}

// The editor starts on the second item, whose model the user has changed.
void Edit1CommandsTest::threeWayQuestions() {
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(bool, stored);
    QFETCH(QString, item);
    QFETCH(QString, model);
    QFETCH(QString, caption);
    OpenItemTable table(TwoItems);
    // Moving the table to its last row makes the editor open on Bicycle.
    table.database.MyTable.last();
    MessageRecorder messages;
    // The recorder answers the single question with this row's button.
    messages.answers = {answer};
    records::TMyEdit editor(nullptr, table.database);
    runEditor(editor, model::EditorMode::Edit, [&] {
        box(editor, "Model")->setText("Changed");
        control<QAction>(editor, command.toLatin1().constData())->trigger();
        QCOMPARE(box(editor, "Item")->text(), item);
        QCOMPARE(box(editor, "Model")->text(), model);
        QCOMPARE(editor.windowTitle(), caption);
    });
    QCOMPARE(messages.texts(), QStringList{question});
    const forms::Message& asked = messages.messages.front();
    QCOMPARE(asked.title, QString("Warning"));
    // The question offers Yes, No and Cancel, defaults to No, and beeps.
    QCOMPARE(asked.buttons, forms::Yes | forms::No | forms::Cancel);
    QCOMPARE(asked.defaultButton, int(forms::No));
    QVERIFY(asked.beep);
    // The count stays at 2 even after New or Copy, because the new record itself is never saved
    // here.
    QCOMPARE(table.count(), 2);
    QCOMPARE(table.text(1, "Model"), std::string(stored ? "Changed" : "B1"));
}

void Edit1CommandsTest::unsavedNewRecordAsksBeforeEveryMove() {
    OpenItemTable table(TwoItems);
    MessageRecorder messages;
    // The first answer (No) goes to the Next question and the second (Yes) to the Previous
    // question.
    messages.answers = {forms::No, forms::Yes};
    records::TMyEdit editor(nullptr, table.database);
    runEditor(editor, model::EditorMode::Add, [&] {
        // A record in Add mode is asked about before the move even though nothing was typed. With
        // No, the editor moves to Bicycle in Edit mode.
        control<QAction>(editor, "MenuNext")->trigger();
        QCOMPARE(box(editor, "Item")->text(), QString("Bicycle"));
        QCOMPARE(editor.editorMode(), model::EditorMode::Edit);
        control<QAction>(editor, "MenuNew")->trigger(); // nothing typed: no question
        box(editor, "Item")->setText("Camera");
        // Yes saves Camera as a third row before moving back.
        control<QPushButton>(editor, "PrevButton")->click();
        QCOMPARE(editor.windowTitle(), QString("Edit"));
    });
    QCOMPARE(messages.texts(),
             (QStringList{"This record has not been updated yet.  Update this record before "
                          "moving to the next record?",
                          "This record has not been updated yet.  Update this record before "
                          "moving to the previous record?"}));
    QCOMPARE(table.count(), 3);
    QCOMPARE(table.text(2, "Item"), std::string("Camera"));
}

// The editor opens on the first row. Answering No to Previous there reloads Amplifier with A1,
// which discards the typed text and leaves nothing changed.
void Edit1CommandsTest::previousOnTheFirstRecordReloadsIt() {
    OpenItemTable table(TwoItems);
    MessageRecorder messages;
    messages.answers = {forms::No};
    records::TMyEdit editor(nullptr, table.database);
    runEditor(editor, model::EditorMode::Edit, [&] {
        box(editor, "Model")->setText("Typed");
        control<QAction>(editor, "MenuPrevious")->trigger();
        QCOMPARE(box(editor, "Item")->text(), QString("Amplifier"));
        QCOMPARE(box(editor, "Model")->text(), QString("A1"));
        QVERIFY(!editor.ValuesChanged());
    });
    QCOMPARE(messages.messages.size(), std::size_t(1));
}

// With an empty table, Edit mode falls back to Add, and Quantity starts at 1. Update then saves
// the first row without any question.
void Edit1CommandsTest::editingWithNoItemStartsANewOne() {
    OpenItemTable table;
    MessageRecorder messages;
    records::TMyEdit editor(nullptr, table.database);
    runEditor(editor, model::EditorMode::Edit, [&] {
        QCOMPARE(editor.editorMode(), model::EditorMode::Add);
        QCOMPARE(box(editor, "Quantity")->text(), QString("1"));
        box(editor, "Item")->setText("Desk");
        control<QAction>(editor, "MenuUpdate")->trigger();
    });
    QVERIFY(messages.messages.empty());
    QCOMPARE(table.count(), 1);
}

// Enter on the last box of a tab page moves to the first box of the next page, and UserDef4 wraps
// round to Item on page 0. The check box and the button keep the focus.
void Edit1CommandsTest::enterMovesAlongTheChain_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("toPage");

    QTest::newRow("Item to Brand") << "Item" << 0 << "Brand" << 0;
    QTest::newRow("TheOwner turns to the Worth page") << "TheOwner" << 0 << "Quantity" << 1;
    QTest::newRow("RepCost turns to the Warranty page") << "RepCost" << 1 << "WarDate" << 2;
    QTest::newRow("Bought turns to the Other page") << "Bought" << 2 << "UserDef1" << 3;
    QTest::newRow("UserDef4 returns to Item") << "UserDef4" << 3 << "Item" << 0;
    QTest::newRow("the check box keeps the focus") << "Warranty" << 2 << "Warranty" << 2;
    QTest::newRow("a button neither moves nor clicks")
        << "UpdateExitButton" << 0 << "UpdateExitButton" << 0;
}

void Edit1CommandsTest::enterMovesAlongTheChain() {
    QFETCH(QString, from);
    QFETCH(int, page);
    QFETCH(QString, to);
    QFETCH(int, toPage);
    OpenItemTable table;
    MessageRecorder messages;
    records::TMyEdit editor(nullptr, table.database);
    runEditor(editor, model::EditorMode::Add, [&] {
        control<QTabWidget>(editor, "MyTabbedNoteBook")->setCurrentIndex(page);
        control<QWidget>(editor, from.toLatin1().constData())->setFocus();
        QTest::keyClick(editor.focusWidget(), Qt::Key_Return);
        QCOMPARE(focusedControl(editor), to);
        QCOMPARE(currentPage(editor), toPage);
        QVERIFY(editor.isVisible());
    });
    // An empty table shows that Enter never clicked a button or saved.
    QCOMPARE(table.count(), 0);
}

void Edit1CommandsTest::exitAsksOnlyWhenInputWouldBeLost() {
    OpenItemTable table(TwoItems);
    MessageRecorder messages;
    // Escape is answered No, so the window stays open, and the Cancel button is answered Yes, so
    // it closes.
    messages.answers = {forms::No, forms::Yes};
    records::TMyEdit editor(nullptr, table.database);
    runEditor(editor, model::EditorMode::Edit, [&] {
        box(editor, "Serial")->setText("123");
        QTest::keyClick(box(editor, "Serial"), Qt::Key_Escape);
        QVERIFY(editor.isVisible());
        control<QPushButton>(editor, "CancelButton")->click();
        QVERIFY(!editor.isVisible());
    });
    const QString question = "Data has changed.  Do you want to exit without updating?";
    QCOMPARE(messages.texts(), (QStringList{question, question}));
    // The exit question has only Yes and No, and its default is No.
    QCOMPARE(messages.messages[0].buttons, forms::Yes | forms::No);
    QCOMPARE(messages.messages[0].defaultButton, int(forms::No));

    // Unchanged input, or the title bar's close, leaves without a question.
    messages.messages.clear();
    runEditor(editor, model::EditorMode::Edit, [&] {
        control<QAction>(editor, "MenuExit")->trigger();
        QVERIFY(!editor.isVisible());
    });
    // Closing from the title bar with Serial changed neither asks nor saves, so row 0 keeps its
    // empty Serial.
    runEditor(editor, model::EditorMode::Edit, [&] {
        box(editor, "Serial")->setText("456");
        editor.close();
        QVERIFY(!editor.isVisible());
    });
    QVERIFY(messages.messages.empty());
    QCOMPARE(table.text(0, "Serial"), std::string());
}

// The snapshot keeps 10 characters of the quantity, so 11 never match it.
void Edit1CommandsTest::elevenCharacterQuantityAlwaysCountsAsChanged() {
    OpenItemTable table;
    MessageRecorder messages;
    records::TMyEdit editor(nullptr, table.database);
    runEditor(editor, model::EditorMode::Add, [&] {
        // After Update the eleven characters still count as changed. The ten-character form
        // matches the snapshot, and both store the number 3.
        box(editor, "Quantity")->setText("00000000003");
        control<QAction>(editor, "MenuUpdate")->trigger();
        QVERIFY(editor.ValuesChanged());
        box(editor, "Quantity")->setText("0000000003");
        control<QAction>(editor, "MenuUpdate")->trigger();
        QVERIFY(!editor.ValuesChanged());
    });
    QVERIFY(messages.messages.empty());
    QCOMPARE(table.number(0, "Quantity"), std::optional<double>(3));
}

void Edit1CommandsTest::browseModeNeitherSavesNorAsks() {
    OpenItemTable table(TwoItems);
    // In browse mode every item that would write or change text is disabled, while moving, copying
    // the record, printing and leaving stay enabled.
    table.database.settingsContext.browseMode = true;
    MessageRecorder messages;
    records::TMyEdit editor(nullptr, table.database);
    runEditor(editor, model::EditorMode::Edit, [&] {
        for (const char* name : {"MenuNew", "MenuClear", "MenuUpdate", "MenuUpdateExit", "MenuCut",
                                 "MenuCopy", "MenuPaste", "MenuDelete"})
            QVERIFY2(!control<QAction>(editor, name)->isEnabled(), name);
        for (const char* name : {"UpdateExitButton", "UpdateButton", "ClearButton"})
            QVERIFY2(!control<QPushButton>(editor, name)->isEnabled(), name);
        for (const char* name :
             {"MenuCopyRecord", "MenuPrintRecord", "MenuPrevious", "MenuNext", "MenuExit"})
            QVERIFY2(control<QAction>(editor, name)->isEnabled(), name);
        // Typed text is neither saved nor asked about when moving on or when cancelling.
        box(editor, "Model")->setText("Typed");
        control<QPushButton>(editor, "NextButton")->click();
        QCOMPARE(box(editor, "Item")->text(), QString("Bicycle"));
        box(editor, "Model")->setText("Typed again");
        control<QPushButton>(editor, "CancelButton")->click();
        QVERIFY(!editor.isVisible());
    });
    QVERIFY(messages.messages.empty());
    QCOMPARE(table.text(0, "Model"), std::string("A1"));
    QCOMPARE(table.text(1, "Model"), std::string("B1"));
}

void Edit1CommandsTest::clipboardItemsActOnTextBoxesOnly() {
    OpenItemTable table;
    MessageRecorder messages;
    records::TMyEdit editor(nullptr, table.database);
    runEditor(editor, model::EditorMode::Add, [&] {
        QLineEdit* item = box(editor, "Item");
        item->setText("Table lamp");
        item->setFocus();
        // The selection covers the first six characters, "Table ", so Cut leaves "lamp" and puts
        // "Table " on the clipboard.
        item->setSelection(0, 6);
        control<QAction>(editor, "MenuCut")->trigger();
        QCOMPARE(item->text(), QString("lamp"));
        QCOMPARE(QApplication::clipboard()->text(), QString("Table "));

        item->setCursorPosition(0);
        // With only a cursor and no selection, Delete removes nothing.
        control<QAction>(editor, "MenuDelete")->trigger(); // no selection: nothing
        QCOMPARE(item->text(), QString("lamp"));

        auto* brand = control<QComboBox>(editor, "Brand");
        brand->setFocus();
        // The drop-down box takes the paste in its edit part.
        control<QAction>(editor, "MenuPaste")->trigger();
        QCOMPARE(brand->currentText(), QString("Table "));

        control<QTabWidget>(editor, "MyTabbedNoteBook")->setCurrentIndex(2);
        QLineEdit* date = box(editor, "WarDate");
        date->setFocus();
        // Pasting "Table " into the date box leaves it showing its empty mask.
        control<QAction>(editor, "MenuPaste")->trigger();
        QCOMPARE(date->displayText(), QString("__/__/____"));
    });
}

// A text box claims its editing keys (Ctrl+C, and Ctrl+U or Ctrl+E on some desktops) before any
// shortcut; the editor's menu keys stay the menu's, other keys the box's.
void Edit1CommandsTest::menuKeysComeBeforeTheTextBoxes() {
    OpenItemTable table;
    MessageRecorder messages;
    records::TMyEdit editor(nullptr, table.database);
    runEditor(editor, model::EditorMode::Add, [&] {
        QLineEdit* item = box(editor, "Item");
        // Not accepting the override leaves Ctrl+C to the menu's shortcut. Ctrl+A, which is not a
        // menu key, is accepted, so it stays with the box.
        QKeyEvent copy(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
        QApplication::sendEvent(item, &copy);
        QVERIFY(!copy.isAccepted());
        QKeyEvent selectAll(QEvent::ShortcutOverride, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(item, &selectAll);
        QVERIFY(selectAll.isAccepted());
    });
}

void Edit1CommandsTest::helpAndPrintRecord() {
    OpenItemTable table;
    MessageRecorder messages;
    QStringList help;
    // Both handlers are replaced with recorders for this test and cleared afterwards, because they
    // capture locals of this function.
    forms::setHelpHandler(
        [&](const QString& file, const QString& keyword) { help << file << keyword; });
    int printDialogs = 0;
    reports::setPrintDialogHandler([&](const reports::PrintDialogRequest&) {
        ++printDialogs;
        // An empty choice stands for leaving the print dialog with Cancel.
        return std::optional<reports::PrintChoice>();
    });
    records::TMyEdit editor(nullptr, table.database);
    runEditor(editor, model::EditorMode::Add, [&] {
        QTest::keyClick(box(editor, "Item"), Qt::Key_H, Qt::ControlModifier);
        QTest::keyClick(box(editor, "Item"), Qt::Key_T, Qt::ControlModifier);
    });
    forms::setHelpHandler({});
    reports::setPrintDialogHandler({});
    // Ctrl+H passes the help file in the program folder and the keyword "Input Window".
    QCOMPARE(help, (QStringList{table.file("program/PNHOLD.HLP"), "Input Window"}));
    // A print dialog left with Cancel prints nothing and says nothing.
    QCOMPARE(printDialogs, 1);
    QVERIFY(messages.messages.empty());
}

// The GUI test main runs the slots of this class.
PNHOLD_GUI_TEST_MAIN(Edit1CommandsTest)
#include "Edit1CommandsTest.moc"
