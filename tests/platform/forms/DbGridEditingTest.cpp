// Editing the grid's cells in place: what is typed reaches the record and is posted when the
// cursor leaves the row or anything outside the grid acts; a refused text keeps its cell; Esc
// drops the row's changes; check boxes and drop-downs store what they show; a record that moves
// or disappears never lands the cursor on an unrelated item; tables that cannot be changed are
// never edited.

#include "platform/dbase/Table.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/DbGrid.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/TableModel.h"
#include "support/GuiTestMain.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Field numbers of the table, which are also column numbers because columns() lists the columns in
// field order.
constexpr int Name = 0, Quantity = 1, Flag = 2;

// A table NAME C(12), QTY N(6,0), FLAG C(3) with the tag BYNAME on NAME.
void makeTable(const QString& folder, const std::vector<std::string>& names) {
    // Quantities are 1, 2, 3… in the order the names are given. For init's list: delta 1, alpha 2,
    // echo 3, charlie 4, bravo 5.
    const std::string path = folder.toStdString() + "/ITEMS.DBF";
    dbase::Table::create(path, {{"NAME", dbase::FieldType::Character, 12},
                                {"QTY", dbase::FieldType::Numeric, 6, 0},
                                {"FLAG", dbase::FieldType::Character, 3}});
    dbase::Table table;
    table.setDatabaseName(folder.toStdString());
    table.setTableName("ITEMS");
    table.open();
    int quantity = 0;
    for (const std::string& name : names) {
        table.insert();
        table.setFieldText(Name, name);
        table.setFieldNumber(Quantity, ++quantity);
        table.setFieldText(Flag, "No");
        table.post();
    }
    // Added after the records exist. Under BYNAME the rows read alpha 2, bravo 5, charlie 4, delta
    // 1, echo 3, which is how the tests pick their rows.
    table.addIndex("BYNAME", "NAME");
    table.close();
}

// The columns: a name offering a list, a quantity whose writer takes digits only, a flag box.
std::vector<forms::GridColumn> columns() {
    forms::GridColumn name;
    name.field = Name;
    name.title = "Name";
    name.editor = forms::CellEditor::DropDown;
    name.maxLength = 12;
    name.choices = [] { return QStringList{"anvil", "bucket", "candle"}; };
    forms::GridColumn quantity;
    quantity.field = Quantity;
    quantity.title = "Qty";
    // Returns an empty string once it has stored the number, and the message to show when the text
    // is not a whole number. "12x" fails toInt, so it is refused.
    quantity.writer = [](dbase::Table& table, int field, const QString& typed) {
        bool number = false;
        const int value = typed.toInt(&number);
        if (!number)
            return QString("Invalid quantity specified.  Please correct.");
        table.setFieldNumber(field, value);
        return QString();
    };
    forms::GridColumn flag;
    flag.field = Flag;
    flag.title = "Flag";
    // The check box stores "Yes" or "No" in the field. makeTable writes "No", so every row starts
    // unchecked.
    flag.editor = forms::CellEditor::CheckBox;
    flag.checkedText = "Yes";
    flag.uncheckedText = "No";
    return {name, quantity, flag};
}

} // namespace

// init and cleanup run around each test slot, so each test gets a fresh folder and table.
class DbGridEditingTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void withoutFieldEditingNothingIsEdited();
    void aTypedTextIsPostedWhenTheCursorLeavesTheRow();
    void aRefusedTextKeepsItsCellAndItsText();
    void escapeDropsTheRowsChanges();
    void aCheckBoxStoresWhatItShows();
    void aDropDownOffersItsListAndStoresWhatItShows();
    void aRecordWhoseKeyMovedKeepsTheCursor();
    void aRecordTheFilterHidesIsSaidAndTheCursorGoesWhereTheUserWent();
    void aClickOutsideTheGridPostsFirst();
    void controlDeleteAsksTheOwner();
    void aReadOnlyTableIsNeverEdited();

private:
    void open(bool readOnly = false);
    QModelIndex cell(int row, int column) const { return model_->index(row, column); }
    QWidget* editCell(int row, int column);
    QWidget* openEditor() const;
    std::string onDisk(int row, int field) const;
    QStringList names() const;

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<dbase::Table> table_;
    std::unique_ptr<forms::DataSource> source_;
    std::unique_ptr<forms::TableModel> model_;
    std::unique_ptr<QWidget> window_;
    forms::DbGrid* grid_ = nullptr;
    QPushButton* button_ = nullptr;
    std::vector<forms::Message> messages_;
};

void DbGridEditingTest::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    makeTable(folder_->path(), {"delta", "alpha", "echo", "charlie", "bravo"});
    // Messages are recorded and answered with Ok instead of being shown, so no message box blocks
    // a test, and the tests can check what was said.
    forms::setMessageHandler([this](const forms::Message& message) {
        messages_.push_back(message);
        return static_cast<int>(forms::Ok);
    });
}

// Tears down from the widgets to the folder, each before what it refers to: the grid uses the
// model, the model the source, the source the table, and the table the files.
void DbGridEditingTest::cleanup() {
    forms::setMessageHandler({});
    messages_.clear();
    window_.reset();
    model_.reset();
    source_.reset();
    table_.reset();
    folder_.reset();
}

void DbGridEditingTest::open(bool readOnly) {
    table_ = std::make_unique<dbase::Table>();
    table_->setDatabaseName(folder_->path().toStdString());
    table_->setTableName("ITEMS");
    // Opens in BYNAME order, so grid rows follow the names.
    table_->setIndexName("BYNAME");
    table_->setReadOnly(readOnly);
    table_->open();
    source_ = std::make_unique<forms::DataSource>(*table_);
    model_ = std::make_unique<forms::TableModel>(*source_);
    model_->setColumns(columns());
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    grid_ = new forms::DbGrid(window_.get());
    grid_->setTableModel(model_.get());
    grid_->setFieldEditing(true);
    button_ = new QPushButton("Elsewhere", window_.get());
    layout->addWidget(grid_);
    layout->addWidget(button_);
    window_->resize(400, 300);
    window_->show();
    // Waits until the window is shown, so key and mouse events reach the grid.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

QWidget* DbGridEditingTest::editCell(int row, int column) {
    grid_->setCurrentIndex(cell(row, column));
    // Returns nullptr when the grid opened no editor for the cell.
    grid_->edit(cell(row, column));
    return openEditor();
}

// Editors that were closed are deleted later; the one open is the one still alive after that.
QWidget* DbGridEditingTest::openEditor() const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return grid_->findChild<QWidget*>("CellEditor");
}

// What another handle reads from the file: only posted records are there.
std::string DbGridEditingTest::onDisk(int row, int field) const {
    dbase::Table other;
    other.setDatabaseName(folder_->path().toStdString());
    other.setTableName("ITEMS");
    // Uses the same BYNAME order, so row numbers match the grid's. Opened read-only, so it sees
    // only what was posted.
    other.setIndexName("BYNAME");
    other.setReadOnly(true);
    other.open();
    other.moveTo(row);
    return other.fieldText(field);
}

QStringList DbGridEditingTest::names() const {
    QStringList shown;
    for (int row = 0; row < model_->rowCount(); ++row)
        shown << cell(row, Name).data().toString();
    return shown;
}

void DbGridEditingTest::withoutFieldEditingNothingIsEdited() {
    open();
    QAbstractItemModelTester tester(model_.get(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Editing is allowed while field editing is on; the checks after it show that turning it off
    // removes every editable and checkable flag.
    QVERIFY(model_->flags(cell(0, Quantity)) & Qt::ItemIsEditable);
    QVERIFY(model_->flags(cell(0, Flag)) & Qt::ItemIsUserCheckable);
    grid_->setFieldEditing(false);
    QCOMPARE(grid_->selectionBehavior(), QAbstractItemView::SelectRows);
    for (int column : {Name, Quantity, Flag}) {
        QVERIFY(!(model_->flags(cell(0, column)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)));
        QVERIFY(!model_->setData(cell(0, column), "x"));
    }
    QCOMPARE(editCell(0, Quantity), nullptr);
    // The table never left browse state, so no edit was started.
    QCOMPARE(table_->state(), dbase::Table::State::Browse);
}

void DbGridEditingTest::aTypedTextIsPostedWhenTheCursorLeavesTheRow() {
    open();
    auto* editor = qobject_cast<QLineEdit*>(editCell(0, Quantity)); // alpha, 2
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->text(), QString("2"));
    editor->setText("42");
    // Return stores the text in the record but does not post it; the table is now in Edit state.
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(table_->state(), dbase::Table::State::Edit);
    QCOMPARE(cell(0, Quantity).data().toString(), QString("42"));
    // The row header marks the row holding unposted changes with "I".
    QCOMPARE(model_->headerData(0, Qt::Vertical).toString(), QString("I"));
    QCOMPARE(onDisk(0, Quantity), std::string("2")); // not yet posted

    // Leaving the row posts the change, and the cursor follows to row 3.
    grid_->setCurrentIndex(cell(3, Quantity));
    QCOMPARE(table_->state(), dbase::Table::State::Browse);
    QCOMPARE(onDisk(0, Quantity), std::string("42"));
    QCOMPARE(source_->currentRow(), 3);
    QVERIFY(messages_.empty());
}

void DbGridEditingTest::aRefusedTextKeepsItsCellAndItsText() {
    open();
    auto* editor = qobject_cast<QLineEdit*>(editCell(1, Quantity)); // bravo
    editor->setText("12x");
    QTest::keyClick(editor, Qt::Key_Return);
    // The writer refuses "12x", and its text is shown under the title "Error".
    QTRY_COMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0].text, QString("Invalid quantity specified.  Please correct."));
    QCOMPARE(messages_[0].title, QString("Error"));
    // The editor opens again on the same cell with the refused text, so nothing typed is lost.
    auto* again = qobject_cast<QLineEdit*>(openEditor());
    QVERIFY(again != nullptr);
    QCOMPARE(again->text(), QString("12x"));
    QCOMPARE(grid_->currentIndex(), cell(1, Quantity));

    // Going to another row with the refused text: the message again, and the cell keeps it.
    again->setText("7y");
    // Leaving the row tries the post, which is refused again. The cursor stays on row 1, and the
    // file still holds bravo's 5.
    grid_->setCurrentIndex(cell(4, Name));
    QTRY_COMPARE(messages_.size(), std::size_t(2));
    QCOMPARE(source_->currentRow(), 1);
    QTRY_COMPARE(grid_->currentIndex(), cell(1, Quantity));
    QCOMPARE(qobject_cast<QLineEdit*>(openEditor())->text(), QString("7y"));
    QCOMPARE(onDisk(1, Quantity), std::string("5"));
}

void DbGridEditingTest::escapeDropsTheRowsChanges() {
    open();
    auto* editor = qobject_cast<QLineEdit*>(editCell(2, Quantity)); // charlie, 4
    editor->setText("99");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(table_->state(), dbase::Table::State::Edit);
    // Escape on the grid cancels the edit: the record goes back to 4, and moving away afterwards
    // posts nothing.
    QTest::keyClick(grid_, Qt::Key_Escape);
    QCOMPARE(table_->state(), dbase::Table::State::Browse);
    QCOMPARE(cell(2, Quantity).data().toString(), QString("4"));
    grid_->setCurrentIndex(cell(0, Quantity));
    QCOMPARE(onDisk(2, Quantity), std::string("4"));
}

void DbGridEditingTest::aCheckBoxStoresWhatItShows() {
    open();
    const QModelIndex flag = cell(3, Flag); // delta
    grid_->setCurrentIndex(flag);
    QCOMPARE(flag.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // The cell shows a check state and no text, so the stored "No" is not displayed.
    QCOMPARE(flag.data(Qt::DisplayRole).toString(), QString());
    // Space toggles the box and writes "Yes" into the record at once; moving to another row posts
    // it.
    QTest::keyClick(grid_->viewport(), Qt::Key_Space);
    QCOMPARE(flag.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(table_->fieldText(Flag), std::string("Yes"));
    grid_->setCurrentIndex(cell(0, Name));
    QCOMPARE(onDisk(3, Flag), std::string("Yes"));

    grid_->setCurrentIndex(flag);
    QTest::keyClick(grid_->viewport(), Qt::Key_Space);
    // Posts without moving the cursor and returns true when the post succeeded.
    QVERIFY(grid_->commitPendingEdit());
    QCOMPARE(onDisk(3, Flag), std::string("No"));
}

void DbGridEditingTest::aDropDownOffersItsListAndStoresWhatItShows() {
    open();
    auto* list = qobject_cast<QComboBox*>(editCell(4, Name)); // echo
    QVERIFY(list != nullptr);
    QVERIFY(list->isEditable());
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->itemText(1), QString("bucket"));
    // The edit text starts as the record's value, even though "echo" is not one of the choices.
    QCOMPARE(list->currentText(), QString("echo"));
    list->setCurrentIndex(2);
    QVERIFY(grid_->commitPendingEdit());
    // Picking "candle" re-sorts the index: echo leaves the list, and candle falls between bravo
    // and charlie.
    QCOMPARE(names(), QStringList({"alpha", "bravo", "candle", "charlie", "delta"}));

    // A text typed that is not in the list is stored as typed.
    list = qobject_cast<QComboBox*>(editCell(0, Name));
    // The combo box is editable, so free text is accepted and stored as typed.
    list->setEditText("aardvark");
    QVERIFY(grid_->commitPendingEdit());
    QCOMPARE(onDisk(0, Name), std::string("aardvark"));
}

void DbGridEditingTest::aRecordWhoseKeyMovedKeepsTheCursor() {
    open();
    auto* list = qobject_cast<QComboBox*>(editCell(0, Name)); // alpha
    list->setEditText("zulu");
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_COMPARE(table_->state(), dbase::Table::State::Edit);
    // The click posts zulu, which re-sorts it to row 4. Row 1 now holds charlie, so the cursor
    // follows the edited record instead of the row number clicked.
    grid_->setCurrentIndex(cell(1, Name)); // the user goes to bravo...
    QCOMPARE(names(), QStringList({"bravo", "charlie", "delta", "echo", "zulu"}));
    QCOMPARE(source_->currentRow(), 4); // ...and the cursor stays on the edited record
    QCOMPARE(grid_->currentIndex().row(), 4);
    QCOMPARE(table_->fieldText(Name), std::string("zulu"));
}

void DbGridEditingTest::aRecordTheFilterHidesIsSaidAndTheCursorGoesWhereTheUserWent() {
    open();
    // Hides rows whose flag is "Yes". notifyDataChanged makes the model pick up the filter.
    table_->setFilter([](const dbase::RecordView& record) { return record.text(Flag) != "Yes"; });
    source_->notifyDataChanged();
    grid_->setCurrentIndex(cell(1, Flag)); // bravo
    // Checks bravo's box, so once posted the filter hides it.
    QTest::keyClick(grid_->viewport(), Qt::Key_Space);
    grid_->setCurrentIndex(cell(3, Name)); // delta
    QCOMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0].text, QString("The item was saved, but it does not match the search in "
                                        "force, so the viewer no longer shows it."));
    QCOMPARE(messages_[0].title, QString("Notice"));
    QCOMPARE(names(), QStringList({"alpha", "charlie", "delta", "echo"}));
    QCOMPARE(table_->fieldText(Name), std::string("delta"));
    // With bravo gone, delta moves up from row 3 to row 2, and the cursor lands on delta, where
    // the user went.
    QCOMPARE(grid_->currentIndex().row(), 2);
}

void DbGridEditingTest::aClickOutsideTheGridPostsFirst() {
    open();
    std::string seenByTheButton;
    connect(button_, &QPushButton::clicked, this, [&] {
        // Reads the file and the table state at the moment the button acts, so "77 posted" proves
        // the post happened before the click was handled.
        seenByTheButton = onDisk(0, Quantity) +
                          (table_->state() == dbase::Table::State::Browse ? " posted" : " pending");
    });
    auto* editor = qobject_cast<QLineEdit*>(editCell(0, Quantity));
    editor->setText("77");
    QTest::mouseClick(button_, Qt::LeftButton);
    QCOMPARE(seenByTheButton, std::string("77 posted"));

    // A refused text stops the click: the button never acts and the cell keeps the text.
    seenByTheButton.clear();
    editor = qobject_cast<QLineEdit*>(editCell(0, Quantity));
    editor->setText("x7");
    // With a refused text the click is stopped: the button's slot never runs, and only the refusal
    // message is shown.
    QTest::mouseClick(button_, Qt::LeftButton);
    QCOMPARE(seenByTheButton, std::string());
    QCOMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(qobject_cast<QLineEdit*>(openEditor())->text(), QString("x7"));
}

void DbGridEditingTest::controlDeleteAsksTheOwner() {
    open();
    QSignalSpy asked(grid_, &forms::DbGrid::deleteRequested);
    grid_->setCurrentIndex(cell(2, Name));
    // Ctrl+Delete only emits deleteRequested; the model deletes nothing.
    QTest::keyClick(grid_, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(asked.count(), 1);
    // Plain Delete does not ask, and with field editing off neither does Ctrl+Delete, so the count
    // stays at 1 and all 5 rows remain.
    QTest::keyClick(grid_, Qt::Key_Delete);
    grid_->setFieldEditing(false);
    QTest::keyClick(grid_, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(asked.count(), 1);
    QCOMPARE(model_->rowCount(), 5);
}

void DbGridEditingTest::aReadOnlyTableIsNeverEdited() {
    open(true);
    // A read-only table gets neither flag even though field editing is on.
    QVERIFY(!(model_->flags(cell(0, Quantity)) & Qt::ItemIsEditable));
    QVERIFY(!(model_->flags(cell(0, Flag)) & Qt::ItemIsUserCheckable));
    QCOMPARE(editCell(0, Quantity), nullptr);
    QSignalSpy asked(grid_, &forms::DbGrid::deleteRequested);
    // No delete request is emitted either, so the owner is never asked to change a read-only
    // table.
    QTest::keyClick(grid_, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(asked.count(), 0);
}

PNHOLD_GUI_TEST_MAIN(DbGridEditingTest)
#include "DbGridEditingTest.moc"
