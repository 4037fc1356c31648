// The record editor's boxes and updates: the new-record defaults, the checks in their order,
// amounts and quantities under both number formats, the totals, the lists fed by an update,
// and what an update writes or refuses to write.

#include "EditorTestSupport.h"

#include "platform/fileio/FaultInjection.h"
#include "platform/forms/EditMask.h"
#include "records/Edit1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace editor_test;

namespace {

// Looks up the editor's QLineEdit of the given object name through control, so every test reaches
// a box by the name the editor gives it.
QLineEdit* box(const records::TMyEdit& editor, const char* name) {
    return control<QLineEdit>(editor, name);
}

QString labelText(const records::TMyEdit& editor, const char* name) {
    return control<QLabel>(editor, name)->text();
}

// Triggering the MenuUpdate action runs whatever is connected to it, as choosing it would, so each
// test goes through the editor's own checks and writes.
void update(const records::TMyEdit& editor) {
    control<QAction>(editor, "MenuUpdate")->trigger();
}

// Sets a box as typed, for the checks that do not depend on leaving it.
void type(const records::TMyEdit& editor, const char* name, const QString& typed) {
    // The box is cleared first because keyClicks adds to what is there: without it, typing "5"
    // into a Cost box that opens at "0" would give "05".
    QLineEdit* target = box(editor, name);
    target->clear();
    QTest::keyClicks(target, typed);
}

} // namespace

// Each slot builds its own table, recorder and editor, so no test depends on what an earlier one
// wrote.
class Edit1Test : public QObject {
    Q_OBJECT

private slots:
    void newRecordShowsTheDefaults();
    void checksInTheirOrder_data();
    void checksInTheirOrder();
    void amountsReadAndShownBack_data();
    void amountsReadAndShownBack();
    void quantityFractionRefusedUntilTheBoxIsLeft();
    void totalsFollowQuantityTimesAmount();
    void updateWritesTrimmedTextsAndBlankDates();
    void untouchedDateKeepsTheStoredCentury();
    void listsTakeNewEntriesExactly();
    void engineRefusalLeavesNothingHalfWritten();
    void itemHiddenBySearchIsUpdatedNotDuplicated();
    void closingWritesTheLists();
};

void Edit1Test::newRecordShowsTheDefaults() {
    // The table already holds one item, so the test shows that Add mode does not carry that item's
    // values into the boxes.
    OpenItemTable table({ItemValues{{"Item", "Lamp"}}});
    MessageRecorder messages;
    records::TMyEdit editor(nullptr, table.database);
    runEditor(editor, model::EditorMode::Add, [&] {
        QCOMPARE(editor.windowTitle(), QString("Edit"));
        for (const char* name :
             {"Item", "Model", "Serial", "IDMarks", "Comments", "WarNotes", "UserDef1", "UserDef4"})
            QCOMPARE(box(editor, name)->text(), QString());
        for (const char* name : {"Brand", "Category", "Location", "TheOwner", "Bought"})
            QCOMPARE(control<QComboBox>(editor, name)->currentText(), QString());
        for (const char* name : {"Cost", "Value", "RepCost"})
            QCOMPARE(box(editor, name)->text(), QString("0"));
        QCOMPARE(box(editor, "Quantity")->text(), QString("1"));
        QVERIFY(!control<QCheckBox>(editor, "Warranty")->isChecked());
        // A blank date box shows only its mask, one underscore for each digit of month, day and
        // year.
        QCOMPARE(box(editor, "WarDate")->displayText(), QString("__/__/____"));
        QCOMPARE(box(editor, "PurchDate")->displayText(), QString("__/__/____"));
        for (const char* name : {"TotValueLabel", "TotCostLabel", "TotRepCostLabel"})
            QCOMPARE(labelText(editor, name), QString("0.00 "));
        QCOMPARE(control<QTabWidget>(editor, "MyTabbedNoteBook")->currentIndex(), 0);
        // Filling in the defaults does not count as a change.
        QVERIFY(!editor.ValuesChanged());
    });
    // Opening a new record raises no message.
    QVERIFY(messages.messages.empty());
}

void Edit1Test::checksInTheirOrder_data() {
    // The six typed texts go into the boxes in the order of the names array in checksInTheirOrder.
    QTest::addColumn<QStringList>("typed"); // WarDate, PurchDate, Cost, Value, RepCost, Quantity
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("focus");

    // Each row makes the boxes after the one it tests invalid as well, so the single message
    // expected proves which check runs first; here every amount is "x", yet the warranty date is
    // reported.
    QTest::newRow("warranty date before everything")
        << QStringList{"31311997", "99999999", "x", "x", "x", "x"}
        << "Invalid warranty date specified.  Please correct." << 2 << "WarDate";
    QTest::newRow("purchase date before the amounts")
        << QStringList{"", "13452020", "x", "x", "x", "x"}
        << "Invalid purchase date specified.  Please correct." << 2 << "PurchDate";
    // Only two digits of the warranty date are typed and every other box is valid, so a partly
    // filled mask is refused as a date.
    QTest::newRow("a half-typed date")
        << QStringList{"12", "", "0", "0", "0", "1"}
        << "Invalid warranty date specified.  Please correct." << 2 << "WarDate";
    QTest::newRow("cost before value") << QStringList{"", "", "1..2", "x", "x", "x"}
                                       << "Invalid cost specified.  Please correct." << 1 << "Cost";
    QTest::newRow("value before replacement cost")
        << QStringList{"", "", "5", "abc", "x", "x"} << "Invalid value specified.  Please correct."
        << 1 << "Value";
    QTest::newRow("replacement cost before quantity")
        << QStringList{"", "", "5", "5", "-", "x"}
        << "Invalid replacement cost specified.  Please correct." << 1 << "RepCost";
    QTest::newRow("quantity") << QStringList{"", "", "5", "5", "5", "2.5"}
                              << "Invalid quantity specified.  Please correct." << 1 << "Quantity";
    // "1e20" reads as a number but does not fit the cost field, so it is refused like unreadable
    // text.
    QTest::newRow("cost too wide for its field")
        << QStringList{"", "", "1e20", "5", "5", "1"} << "Invalid cost specified.  Please correct."
        << 1 << "Cost";
    // Eleven digits do not fit the quantity field.
    QTest::newRow("quantity too wide for its field")
        << QStringList{"", "", "5", "5", "5", "99999999999"}
        << "Invalid quantity specified.  Please correct." << 1 << "Quantity";
}

void Edit1Test::checksInTheirOrder() {
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    QFETCH(int, page);
    QFETCH(QString, focus);
    OpenItemTable table;
    MessageRecorder messages;
    records::TMyEdit editor(nullptr, table.database);
    runEditor(editor, model::EditorMode::Add, [&] {
        // Item is set and then checked again at the end, showing that a refused update leaves the
        // boxes as they were.
        box(editor, "Item")->setText("Radio");
        const std::array<const char*, 6> names = {"WarDate", "PurchDate", "Cost",
                                                  "Value",   "RepCost",   "Quantity"};
        for (std::size_t i = 0; i < names.size(); ++i)
            type(editor, names[i], typed[static_cast<qsizetype>(i)]);
        update(editor);
        // Exactly one message shows that the checks stop at the first failure.
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(messages.messages[0].title, QString("Error"));
        QCOMPARE(messages.messages[0].buttons, int(forms::Ok));
        QVERIFY(!messages.messages[0].beep);
        // The notebook turns to the page of the failing box and that box takes the focus: dates
        // are on page 2, amounts and quantity on page 1.
        QCOMPARE(control<QTabWidget>(editor, "MyTabbedNoteBook")->currentIndex(), page);
        QCOMPARE(editor.focusWidget()->objectName(), focus);
        QCOMPARE(editor.editorMode(), model::EditorMode::Add);
        QCOMPARE(box(editor, "Item")->text(), QString("Radio"));
    });
    // Nothing is written when any check fails.
    QCOMPARE(table.count(), 0);
}

void Edit1Test::amountsReadAndShownBack_data() {
    QTest::addColumn<bool>("windowsBranch");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("U.S. Dollars, as shown") << false << "1,234.50"
                                            << "1,234.50";
    QTest::newRow("U.S. Dollars, plain") << false << "1234.5"
                                         << "1,234.50";
    QTest::newRow("Windows setting, comma decimal") << true << "1.234,5"
                                                    << "1.234,50";
}

void Edit1Test::amountsReadAndShownBack() {
    QFETCH(bool, windowsBranch);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    OpenItemTable table;
    if (windowsBranch) {
        // The regional format is used only in the Windows-setting row; per that row, ',' marks the
        // decimals and '.' groups the thousands.
        table.database.formats.currencyFormat = model::RegionalNumberFormat;
        table.database.formats.regional = {u',', u'.', 2};
    }
    MessageRecorder messages;
    records::TMyEdit editor(nullptr, table.database);
    runEditor(editor, model::EditorMode::Add, [&] {
        QLineEdit* value = box(editor, "Value");
        // The box takes the focus first so that moving to Cost is a real leave, which is what
        // reformats the amount.
        value->setFocus();
        type(editor, "Value", typed);
        // Leaving the box shows the amount back in its format: "1234.5" becomes "1,234.50".
        leaveTo(box(editor, "Cost"));
        QCOMPARE(value->text(), shown);
        update(editor);
    });
    QVERIFY(messages.messages.empty());
    QCOMPARE(table.count(), 1);
    // Every row stores the same number, whichever format was typed.
    QCOMPARE(table.number(0, "Value"), std::optional<double>(1234.5));
}

void Edit1Test::quantityFractionRefusedUntilTheBoxIsLeft() {
    OpenItemTable table;
    MessageRecorder messages;
    records::TMyEdit editor(nullptr, table.database);
    runEditor(editor, model::EditorMode::Add, [&] {
        QLineEdit* quantity = box(editor, "Quantity");
        // Quantity sits on page 1, so that page is turned to before the box takes the focus.
        control<QTabWidget>(editor, "MyTabbedNoteBook")->setCurrentIndex(1);
        quantity->setFocus();
        type(editor, "Quantity", "2.5");
        // Ctrl+R while the box still holds "2.5" reaches the update, which refuses the fraction
        // and keeps the text.
        QTest::keyClick(quantity, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(messages.texts(), QStringList{"Invalid quantity specified.  Please correct."});
        QCOMPARE(quantity->text(), QString("2.5"));

        leaveTo(box(editor, "Cost"));
        // Leaving the box rounds 2.5 up to 3, after which the same key writes the record without a
        // second message.
        QCOMPARE(quantity->text(), QString("3"));
        QTest::keyClick(box(editor, "Cost"), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(messages.messages.size(), std::size_t(1));
    });
    QCOMPARE(table.count(), 1);
    QCOMPARE(table.number(0, "Quantity"), std::optional<double>(3));
}

void Edit1Test::totalsFollowQuantityTimesAmount() {
    OpenItemTable table;
    MessageRecorder messages;
    records::TMyEdit editor(nullptr, table.database);
    runEditor(editor, model::EditorMode::Add, [&] {
        QLineEdit* quantity = box(editor, "Quantity");
        quantity->setFocus();
        // Quantity 3 times Cost 10 gives the cost total "30.00 ", while Value, still 0, keeps
        // "0.00 ".
        type(editor, "Quantity", "3");
        leaveTo(box(editor, "Cost"));
        type(editor, "Cost", "10");
        leaveTo(box(editor, "RepCost"));
        QCOMPARE(labelText(editor, "TotCostLabel"), QString("30.00 "));
        QCOMPARE(labelText(editor, "TotValueLabel"), QString("0.00 "));
        // Text that does not read as an amount gives no total until it is corrected.
        type(editor, "RepCost", "ten");
        leaveTo(box(editor, "Value"));
        // The replacement-cost total goes blank, and the unreadable text stays in its box.
        QCOMPARE(labelText(editor, "TotRepCostLabel"), QString());
        QCOMPARE(box(editor, "RepCost")->text(), QString("ten"));
    });
}

void Edit1Test::updateWritesTrimmedTextsAndBlankDates() {
    OpenItemTable table;
    MessageRecorder messages;
    records::TMyEdit editor(nullptr, table.database);
    runEditor(editor, model::EditorMode::Add, [&] {
        // Leading and trailing spaces are trimmed before writing; the Comments box is stored in
        // the field "Descriptio" and the TheOwner list in "Owner".
        box(editor, "Item")->setText("  Television  ");
        box(editor, "Comments")->setText(" In the den");
        control<QComboBox>(editor, "TheOwner")->setEditText("Ann ");
        // A checked Warranty box is stored as "Yes".
        control<QCheckBox>(editor, "Warranty")->setChecked(true);
        // The purchase date is typed month, day, year and stored as year, month, day: "12311997"
        // becomes "19971231".
        type(editor, "PurchDate", "12311997");
        // MenuUpdateExit writes the record and hides the editor.
        control<QAction>(editor, "MenuUpdateExit")->trigger();
        QVERIFY(!editor.isVisible());
    });
    QVERIFY(messages.messages.empty());
    QCOMPARE(table.count(), 1);
    QCOMPARE(table.text(0, "Item"), std::string("Television"));
    QCOMPARE(table.text(0, "Descriptio"), std::string("In the den"));
    QCOMPARE(table.text(0, "Owner"), std::string("Ann"));
    QCOMPARE(table.text(0, "Warranty"), std::string("Yes"));
    // A warranty date left blank is stored as empty text, and the untouched Quantity keeps its
    // default of 1.
    QCOMPARE(table.text(0, "WarDate"), std::string());
    QCOMPARE(table.text(0, "PurchDate"), std::string("19971231"));
    QCOMPARE(table.number(0, "Quantity"), std::optional<double>(1));
}

// "m/d/yy" shows 1 May 1890 as 5/1/90, which reads back as 1990: an untouched box keeps 1890.
void Edit1Test::untouchedDateKeepsTheStoredCentury() {
    OpenItemTable table(
        {ItemValues{{"Item", "Clock"}, {"PurchDate", "18900501"}, {"WarDate", "18950101"}}});
    MessageRecorder messages;
    records::TMyEdit editor(nullptr, table.database);
    runEditor(editor, model::EditorMode::Edit, [&] {
        // The purchase date shows a two-digit year with padded month and day.
        QCOMPARE(control<forms::MaskEdit>(editor, "PurchDate")->maskedText().trimmed(),
                 QString("5 /1 /90"));
        // Only WarDate is retyped, so only it is written from the box, while PurchDate keeps
        // 18900501.
        type(editor, "WarDate", "01011995");
        update(editor);
    });
    QVERIFY(messages.messages.empty());
    QCOMPARE(table.text(0, "PurchDate"), std::string("18900501"));
    QCOMPARE(table.text(0, "WarDate"), std::string("19950101"));
}

void Edit1Test::listsTakeNewEntriesExactly() {
    OpenItemTable table;
    // HOME.001 gives the Brand list one entry, "Sony"; HOME.004 exists but is empty.
    for (const auto& [name, content] : {std::pair{"HOME.001", "Sony\r\n"}, {"HOME.004", ""}}) {
        QFile file(table.file(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    MessageRecorder messages;
    records::TMyEdit editor(nullptr, table.database);
    runEditor(editor, model::EditorMode::Add, [&] {
        auto* brand = control<QComboBox>(editor, "Brand");
        QCOMPARE(brand->count(), 1);
        brand->setEditText("Sony");
        update(editor);
        // "Sony" is already in the list, so the update adds nothing.
        QCOMPARE(brand->count(), 1);
        // "sony" differs only by case, yet it is added, so entries are compared case by case.
        brand->setEditText("sony");
        // The Bought text is trimmed to "Corner Shop" before it joins the PurchasedFrom list.
        control<QComboBox>(editor, "Bought")->setEditText(" Corner Shop ");
        update(editor);
        QCOMPARE(brand->count(), 2);
        QCOMPARE(brand->itemText(1), QString("sony"));
        QCOMPARE(brand->currentText(), QString("sony"));
    });
    QCOMPARE(table.database.lists.entries(model::DataList::Brand),
             (model::ListEntries{"Sony", "sony"}));
    QCOMPARE(table.database.lists.entries(model::DataList::PurchasedFrom),
             (model::ListEntries{"Corner Shop"}));
    QCOMPARE(table.count(), 1); // the second update changed the item the first one added
    QCOMPARE(table.text(0, "Brand"), std::string("sony"));
}

void Edit1Test::engineRefusalLeavesNothingHalfWritten() {
    OpenItemTable table;
    MessageRecorder messages;
    records::TMyEdit editor(nullptr, table.database);
    runEditor(editor, model::EditorMode::Add, [&] {
        box(editor, "Item")->setText("Stereo");
        {
            // The disk-full fault applies only to HOME.DBF and only inside this scope; fired
            // proves the update actually reached that write.
            const fileio::ScopedFault full(fileio::FaultPlan::fullDisk().on("HOME.DBF"));
            update(editor);
            QVERIFY(full.fired());
        }
        QCOMPARE(messages.messages.size(), std::size_t(1));
        QCOMPARE(messages.messages[0].title, QString("Error"));
        // The single error message names the file that could not be written.
        QVERIFY(messages.messages[0].text.contains("HOME.DBF"));
        QVERIFY(editor.isVisible());
        QCOMPARE(box(editor, "Item")->text(), QString("Stereo"));
        QCOMPARE(editor.editorMode(), model::EditorMode::Add);
        // After the refusal the data source is not left editing and no record is counted, so
        // nothing is half written; the editor stays open in Add mode with its text.
        QCOMPARE(table.database.MyDataSource.isEditing(), false);
        QCOMPARE(table.count(), 0);
        // Once the fault scope has ended, the same update succeeds with no further message.
        update(editor); // the disk has room again
    });
    QCOMPARE(messages.messages.size(), std::size_t(1));
    QCOMPARE(table.count(), 1);
    QCOMPARE(table.text(0, "Item"), std::string("Stereo"));
}

// An item added under a search that hides it stays the item the editor edits.
void Edit1Test::itemHiddenBySearchIsUpdatedNotDuplicated() {
    OpenItemTable table({ItemValues{{"Item", "Shown"}}});
    model::OpenDatabase& database = table.database;
    const int item = database.MyTable.fieldIndex("Item");
    // The filter passes only the record whose Item is "Shown", so a newly added "Hidden" falls
    // outside the search.
    database.setSearchFilter(
        [item](const dbase::RecordView& record) { return record.text(item) == "Shown"; });
    database.setSearchOn(true);
    database.reopen();
    MessageRecorder messages;
    records::TMyEdit editor(nullptr, database);
    runEditor(editor, model::EditorMode::Add, [&] {
        box(editor, "Item")->setText("Hidden");
        update(editor);
        // With the search on, count sees only the records the filter passes, so it stays 1 after
        // Hidden is added.
        QCOMPARE(table.count(), 1);
        box(editor, "Model")->setText("Second try");
        // The second update changes the hidden record rather than adding another, as the two
        // records counted after endSearch show.
        update(editor);
        // Updating does not end the search.
        QVERIFY(database.searchOn());
    });
    QVERIFY(messages.messages.empty());
    database.endSearch();
    QCOMPARE(table.count(), 2);
    QCOMPARE(table.text(0, "Item"), std::string("Shown"));
    QCOMPARE(table.text(0, "Model"), std::string());
    QCOMPARE(table.text(1, "Item"), std::string("Hidden"));
    QCOMPARE(table.text(1, "Model"), std::string("Second try"));
}

void Edit1Test::closingWritesTheLists() {
    OpenItemTable table;
    MessageRecorder messages;
    records::TMyEdit editor(nullptr, table.database);
    runEditor(editor, model::EditorMode::Add, [&] {
        control<QComboBox>(editor, "Location")->setEditText("Attic");
        update(editor);
        // Closing the editor writes the list files.
        editor.close();
    });
    QFile file(table.file("HOME.002"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Location goes to HOME.002, with each entry followed by CR LF.
    QCOMPARE(file.readAll(), QByteArray("Attic\r\n"));
    // HOME.004 is written too, even though the Category list was never touched.
    QVERIFY(QFile::exists(table.file("HOME.004")));
}

PNHOLD_GUI_TEST_MAIN(Edit1Test)
#include "Edit1Test.moc"
