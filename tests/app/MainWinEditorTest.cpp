// The record editor as the main window reaches it: Add, Edit (also by double click) and Copy,
// the viewer and the count afterwards, and the grid's drop-downs fed by an update.

#include "MainWinTestSupport.h"

#include "records/Edit1.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

using namespace testing_support;

namespace {

// Runs act on the editor once its modal loop runs; an editor act leaves open is closed, so a
// failing check cannot hang the program.
void whenEditorOpens(const std::function<void(records::TMyEdit&)>& act) {
    // The timer is queued before the call that opens the editor, because that call blocks in the
    // editor's modal loop; the zero-delay shot runs from inside that loop. If no editor turns up
    // within 5000 ms, act is skipped and the test's later checks fail rather than hang.
    QTimer::singleShot(0, [act] {
        const auto modal = [] {
            return qobject_cast<records::TMyEdit*>(QApplication::activeModalWidget());
        };
        if (!QTest::qWaitFor([&] { return modal() != nullptr; }, 5000))
            return;
        // A guarded pointer becomes null if act's closing destroys the editor, so the visibility
        // check below never touches a deleted widget.
        QPointer<records::TMyEdit> editor = modal();
        // Key clicks go to the focus widget of the active window, so the editor is made active
        // before act types into it.
        QApplication::setActiveWindow(editor);
        act(*editor);
        if (editor != nullptr && editor->isVisible())
            editor->reject();
    });
}

// Types into whatever has the focus, then Enter, as a user moving through the chain does.
void typeAndEnter(const records::TMyEdit& editor, const QString& text) {
    // The focus widget is looked up at the moment of each call: after the Return, focus has moved
    // on, so the next call of this helper types into the next box of the chain.
    QTest::keyClicks(editor.focusWidget(), text);
    QTest::keyClick(editor.focusWidget(), Qt::Key_Return);
}

// Reads the Item text of the table's record at the given row, looking the field up by name, so the
// checks do not depend on its index.
QString itemAt(app::TMain& window, int row) {
    dbase::Table& table = window.database().MyTable;
    return QString::fromStdString(table.recordAt(row).text(table.fieldIndex("Item")));
}

} // namespace

class MainWinEditorTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keyboardOnlyAddShowsTheNewItemInItsPlace();
    void itemHiddenBySearchLeavesTheCount();
    void doubleClickEditsTheItemUnderTheCursor();
    void copyAddsAnotherItemFromTheCurrentOne();
    void newEntriesReachTheGridDropDowns();

private:
    // The main window on MASTER.DBF holding the items, with the editor the program block adds.
    void start(const QStringList& categories);

    // The editor and the window are members so that cleanup can tear them down in a set order; the
    // fixture holds the folders and the captured messages that the tests read.
    std::unique_ptr<MainWindowFixture> fixture_;
    std::unique_ptr<app::TMain> window_;
    std::unique_ptr<records::TMyEdit> editor_;
};

void MainWinEditorTest::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
    // The ini is written in init, before any test's start builds the window, so every test in this
    // class begins from the same settings.
    writeText(fixture_->folders.globalIni(), "[Misc]\nShow Tips=No\n");
}

void MainWinEditorTest::cleanup() {
    // The editor is released first because it was built on the window and its database, then the
    // window, and the fixture with its folders last.
    editor_.reset();
    window_.reset();
    fixture_.reset();
}

void MainWinEditorTest::start(const QStringList& categories) {
    const QString master = fixture_->folders.inHome("MASTER.DBF");
    // makeItemTable fills one record for each name in the list. The loop below then copies each
    // record's first field into Category, so {"Apples", "Zebras"} yields categories Apples and
    // Zebras, which a new "Mowers" sorts between.
    makeItemTable(master, categories);
    {
        dbase::Table table;
        table.setDatabaseName(fixture_->folders.home().toStdString());
        table.setTableName("MASTER.DBF");
        table.open();
        for (table.first(); !table.eof(); table.next()) {
            table.edit();
            table.setFieldText(table.fieldIndex("Category"), table.fieldText(0));
            table.post();
        }
    }
    window_ = std::make_unique<app::TMain>(QStringList{});
    editor_ = std::make_unique<records::TMyEdit>(window_.get(), window_->database());
    // The editor is handed over as the first long-lived window; the other three are left null
    // because these tests open no other kept window.
    window_->setLongLivedWindows(editor_.get(), nullptr, nullptr, nullptr);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // Made active so that the Ctrl+A sent to the window reaches its shortcut.
    QApplication::setActiveWindow(window_.get());
}

// The default sort order is by category, so the new item lands between the other two.
void MainWinEditorTest::keyboardOnlyAddShowsTheNewItemInItsPlace() {
    start({"Apples", "Zebras"});
    QCOMPARE(control<QLabel>(*window_, "CountLabel")->text(), QString("2"));
    // Queued before the Ctrl+A below, which blocks until the editor closes.
    whenEditorOpens([](records::TMyEdit& editor) {
        typeAndEnter(editor, "Lawn mower"); // Item
        typeAndEnter(editor, "Acme");       // Brand
        // Each bare Return leaves a box empty and moves focus to the next, so the fifth box typed
        // into is Category.
        for (int box = 0; box < 4; ++box)   // Model, Serial, ID marks, Comments
            QTest::keyClick(editor.focusWidget(), Qt::Key_Return);
        typeAndEnter(editor, "Mowers"); // Category
        QTest::keyClick(editor.focusWidget(), Qt::Key_U, Qt::ControlModifier);
    });
    QTest::keyClick(window_.get(), Qt::Key_A, Qt::ControlModifier);

    QVERIFY(fixture_->messages.messages.empty());
    QCOMPARE(control<QLabel>(*window_, "CountLabel")->text(), QString("3"));
    // In category order, Apples, Mowers, Zebras, the new item is at row 1, and it is left as the
    // current row.
    QCOMPARE(window_->database().MyDataSource.currentRow(), 1);
    QCOMPARE(itemAt(*window_, 1), QString("Lawn mower"));
    // The mode the window used for the editor is still Add after the editor has closed.
    QCOMPARE(window_->editorMode(), model::EditorMode::Add);
}

void MainWinEditorTest::itemHiddenBySearchLeavesTheCount() {
    start({"Apples", "Zebras"});
    model::OpenDatabase& database = window_->database();
    const int item = database.MyTable.fieldIndex("Item");
    // The filter passes every record except one whose Item is "Hidden", so the new item is saved
    // but filtered out of the view.
    database.setSearchFilter(
        [item](const dbase::RecordView& record) { return record.text(item) != "Hidden"; });
    // Enables ending the search; the reopen then applies the filter to the table before the editor
    // opens.
    window_->EnableEndSearch();
    database.reopen();
    whenEditorOpens([](records::TMyEdit& editor) {
        control<QLineEdit>(editor, "Item")->setText("Hidden");
        editor.DoUpdateAndExit();
    });
    window_->DoAdd();
    // The count stays 2 because the added record fails the search; only ending the search brings
    // it into view, making 3.
    QCOMPARE(control<QLabel>(*window_, "CountLabel")->text(), QString("2"));
    window_->DoEndSearch();
    QCOMPARE(control<QLabel>(*window_, "CountLabel")->text(), QString("3"));
}

void MainWinEditorTest::doubleClickEditsTheItemUnderTheCursor() {
    start({"Apples", "Pears", "Zebras"});
    // In category order the rows are Apples, Pears, Zebras, so row 1 makes Pears the current item.
    window_->database().MyDataSource.moveTo(1);
    QString shown;
    whenEditorOpens([&](records::TMyEdit& editor) {
        shown = control<QLineEdit>(editor, "Item")->text();
        control<QLineEdit>(editor, "Model")->setText("Conference");
        editor.DoUpdateAndExit();
    });
    // The handler is called directly, standing in for a double click on the grid; the editor must
    // open on the current row.
    window_->ViewerGridDblClick();
    QCOMPARE(shown, QString("Pears"));
    QCOMPARE(window_->editorMode(), model::EditorMode::Edit);
    dbase::Table& table = window_->database().MyTable;
    // The change is checked in the table itself at row 1, and the count shows that Edit added no
    // record.
    QCOMPARE(table.recordAt(1).text(table.fieldIndex("Model")), std::string("Conference"));
    QCOMPARE(control<QLabel>(*window_, "CountLabel")->text(), QString("3"));
}

void MainWinEditorTest::copyAddsAnotherItemFromTheCurrentOne() {
    start({"Apples"});
    whenEditorOpens([](records::TMyEdit& editor) {
        // Copy opens the editor under the title Edit, filled from the current item.
        QCOMPARE(editor.windowTitle(), QString("Edit"));
        editor.DoUpdateAndExit();
    });
    window_->DoCopy();
    // Saving the copy adds a second record, so both rows read Apples.
    QCOMPARE(control<QLabel>(*window_, "CountLabel")->text(), QString("2"));
    QCOMPARE(itemAt(*window_, 0), QString("Apples"));
    QCOMPARE(itemAt(*window_, 1), QString("Apples"));
}

// The grid's drop-downs show the same lists as the editor's boxes: sony joins Sony in both.
void MainWinEditorTest::newEntriesReachTheGridDropDowns() {
    writeText(fixture_->folders.inHome("MASTER.001"), "Sony\r\n");
    writeText(fixture_->folders.inHome("MASTER.004"), "");
    start({"Apples"});
    auto* grid = control<QComboBox>(*window_, "MyComboBrand");
    QCOMPARE(grid->count(), 1);
    whenEditorOpens([](records::TMyEdit& editor) {
        // The entry differs from Sony only by case; the checks below show it becomes a second
        // entry rather than being merged.
        control<QComboBox>(editor, "Brand")->setEditText("sony");
        control<QComboBox>(editor, "TheOwner")->setEditText("Ann");
        editor.DoUpdateAndExit();
    });
    window_->DoAdd();
    QCOMPARE(grid->count(), 2);
    QCOMPARE(grid->itemText(0), QString("Sony"));
    // The new entry is appended after the existing one, and the list file is rewritten with CRLF
    // line endings.
    QCOMPARE(grid->itemText(1), QString("sony"));
    // The owner typed in the editor reaches the grid's owner drop-down as its first item, the list
    // having started empty.
    QCOMPARE(control<QComboBox>(*window_, "MyComboOwner")->itemText(0), QString("Ann"));
    QCOMPARE(readText(fixture_->folders.inHome("MASTER.001")), QByteArray("Sony\r\nsony\r\n"));
}

PNHOLD_MAIN_WINDOW_TEST_MAIN(MainWinEditorTest)
#include "MainWinEditorTest.moc"
