// The search and replace window: the refusals that change nothing, a run with its message, the
// table given back in its order with the search in force and the current item, the question
// before each change, the in-use refusal with a second process, and an engine error part way.

#include "EditorTestSupport.h"
#include "support/OtherRun.h"

#include "find/SortIndex.h"
#include "platform/dbase/MdxFile.h"
#include "platform/fileio/FaultInjection.h"
#include "records/SrchRep.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <sys/wait.h>
#include <unistd.h>

using namespace editor_test;

namespace {

// Field numbers as the window's field box counts them, from 1; choose() selects index field - 1.
constexpr int BrandField = 2, CostField = 11, QuantityField = 9, PurchDateField = 10;

// Compared whole against the recorded message, so every character, spacing included, must match.
const QString InUseMessage =
    "Search and Replace requires exclusive use of the DBase File.  Make sure that the DBase File "
    "is not in use by another program  or that no other users are running the software or that "
    "no other copies of the software are in use.";

// In record order; the viewer shows them by item.
std::vector<ItemValues> items() {
    // Bookmarks 1 to 4 follow this record order, so 2 is the radio and 4 the hifi. Three brands
    // differ only in capitals; the camera's "Sony Corp" is never a whole-value match for "sony",
    // and its cost 10.5 never matches "10".
    return {{{"Item", "TV"}, {"Brand", "Sony"}, {"Cost", "10"}},
            {{"Item", "Radio"}, {"Brand", "SONY"}, {"Cost", "10"}},
            {{"Item", "Camera"}, {"Brand", "Sony Corp"}, {"Cost", "10.5"}},
            {{"Item", "Hifi"}, {"Brand", "sony"}, {"Cost", "10"}}};
}

// The table in the order of "NewIndex" on the item, as the program opens a database.
void sortByItem(OpenItemTable& table) {
    // The database is closed, given the sort expression, its index rebuilt and reopened;
    // afterwards rows read Camera, Hifi, Radio, TV and the tests expect the index name "NewIndex"
    // and a NEWINDEX tag in HOME.MDX.
    model::OpenDatabase& database = table.database;
    database.close();
    database.sortExpression = "UPPER(ITEM)";
    find::prepareSortIndex(database.MyTable, database.sortExpression,
                           find::SortIndexChoice::Rebuild);
    database.open();
}

// A search in force that hides the camera.
void searchWithoutCamera(model::OpenDatabase& database) {
    // Keeps every record whose item is not "Camera"; restoreSearch puts the filter in force, so
    // column() then sees three rows.
    const int item = database.MyTable.fieldIndex("Item");
    database.setSearchFilter(
        [item](const dbase::RecordView& record) { return record.text(item) != "Camera"; });
    database.restoreSearch();
}

// Reads one field of each row the table now shows, so the result follows the current order and any
// search in force.
QStringList column(const OpenItemTable& table, const char* field) {
    QStringList values;
    for (int row = 0; row < table.count(); ++row)
        values << QString::fromStdString(table.text(row, field));
    return values;
}

// Field 0 is never passed here: the no-field case skips choose and leaves the box unset.
void choose(records::TSearchAndReplace& window, int field, const QString& search,
            const QString& replacement) {
    control<QComboBox>(window, "FieldBox")->setCurrentIndex(field - 1);
    control<QLineEdit>(window, "SearchText")->setText(search);
    control<QLineEdit>(window, "ReplaceText")->setText(replacement);
}

// Runs act while the window is shown modally; a window act leaves open is cancelled, after
// `stillOpen` notes whether it was.
void runWindow(records::TSearchAndReplace& window, const std::function<void()>& act,
               bool* stillOpen = nullptr) {
    // A zero-delay timer runs act once exec has started the window's loop; the captured references
    // stay valid because exec does not return until the window closes.
    QTimer::singleShot(0, &window, [&window, &act, stillOpen] {
        act();
        // Noted before the reject below, which would otherwise always leave it false.
        if (stillOpen != nullptr)
            *stillOpen = window.isVisible();
        if (window.isVisible())
            window.reject();
    });
    window.exec();
}

void start(const records::TSearchAndReplace& window) {
    control<QPushButton>(window, "StartButton")->click();
}

// In the order processed, found, changed.
QStringList counters(const records::TSearchAndReplace& window) {
    return {control<QLabel>(window, "ProcessedCount")->text(),
            control<QLabel>(window, "FoundCount")->text(),
            control<QLabel>(window, "ChangedCount")->text()};
}

// True when any tag in the index file's directory has exactly this name.
bool hasTag(const QString& indexPath, const std::string& tag) {
    for (const dbase::MdxTagInfo& info : dbase::readMdxDirectory(indexPath.toStdString()))
        if (info.name == tag)
            return true;
    return false;
}

using testsupport::OtherRun;

} // namespace

// A Qt Test class: each private slot is one test, and a slot ending in _data supplies the rows for
// the slot of the same name.
class SrchRepTest : public QObject {
    Q_OBJECT

private slots:
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void runReplacesWholeValuesAndGivesTheTableBack();
    void withoutSortLevelsTheRunCompletesInRecordOrder();
    void confirmingAsksBeforeEachChange();
    void inUseElsewhereChangesNothing();
    void anEngineErrorPartWayRestoresTheTable();
};

// Each row: the field (0 for none), the two texts, the single message expected and the object name
// of the control that must hold the focus after the refusal.
void SrchRepTest::refusalsChangeNothing_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");

    // The no-field row's texts are never typed, since choose runs only for field > 0.
    QTest::newRow("no field") << 0 << ""
                              << ""
                              << "No field has been selected."
                              << "FieldBox";
    // Refused although readAmount would drop the "," as a thousands separator.
    QTest::newRow("thousands separator") << CostField << "10,00"
                                         << "12"
                                         << "Invalid search value entered.  Please correct."
                                         << "SearchText";
    QTest::newRow("bad replacement number") << CostField << "10"
                                            << "12..5"
                                            << "Invalid replacement value entered.  Please correct."
                                            << "ReplaceText";
    QTest::newRow("quantity with a fraction")
        << QuantityField << "0"
        << "2.5"
        << "The replacement value has more decimal places than the field \"Quantity\" holds "
           "(0).  Please correct."
        << "ReplaceText";
    // An empty text in a date field counts as a blank date.
    QTest::newRow("blank search date") << PurchDateField << ""
                                       << "01/02/2003"
                                       << "Invalid search date entered.  Please correct."
                                       << "SearchText";
    QTest::newRow("replacement beyond Windows-1252")
        << BrandField << "sony" << QString::fromUtf8("Sony \u03a9")
        << "The replacement text holds a character that the database cannot store.  Please "
           "correct."
        << "ReplaceText";
}

// Each row must give exactly one message titled Error, leave the window open with the focus on the
// box at fault, and leave every brand as it was in record order.
void SrchRepTest::refusalsChangeNothing() {
    QFETCH(int, field);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    OpenItemTable table(items());
    MessageRecorder messages;
    records::TSearchAndReplace window(nullptr, table.database);
    bool stillOpen = false;
    runWindow(
        window,
        [&] {
            if (field > 0)
                choose(window, field, search, replacement);
            start(window);
            // Checked inside act, while the window is still shown.
            QCOMPARE(window.focusWidget()->objectName(), focused);
        },
        &stillOpen);
    QCOMPARE(messages.texts(), QStringList{message});
    QCOMPARE(messages.messages.front().title, QString("Error"));
    QVERIFY(stillOpen);
    QCOMPARE(column(table, "Brand"), (QStringList{"Sony", "SONY", "Sony Corp", "sony"}));
}

// Sorted by item, the camera hidden and the radio current. " sony " is trimmed and matched as a
// whole value in any capitals, so TV, Radio and Hifi are found while "Sony Corp" is not; the
// counters 4, 3, 3 show the hidden camera was still processed. Afterwards the search, shared
// access, "NewIndex" order and current record must all be back.
void SrchRepTest::runReplacesWholeValuesAndGivesTheTableBack() {
    OpenItemTable table(items());
    sortByItem(table);
    model::OpenDatabase& database = table.database;
    searchWithoutCamera(database);
    QVERIFY(database.MyTable.gotoBookmark(2)); // the radio
    MessageRecorder messages;
    records::TSearchAndReplace window(nullptr, table.database);
    runWindow(window, [&] {
        choose(window, BrandField, " sony ", "Sony");
        start(window);
    });
    QCOMPARE(messages.texts(), QStringList{"Global Search and Replace Complete."});
    QCOMPARE(messages.messages.front().title, QString("Finished"));
    QCOMPARE(window.result(), int(QDialog::Accepted));
    // Every live item was processed, the search in force notwithstanding.
    QCOMPARE(counters(window), (QStringList{"4", "3", "3"}));

    QVERIFY(database.searchOn());
    QVERIFY(!database.MyTable.exclusive());
    QCOMPARE(QString::fromStdString(database.MyTable.indexName()), QString("NewIndex"));
    QCOMPARE(column(table, "Item"), (QStringList{"Hifi", "Radio", "TV"}));
    QCOMPARE(column(table, "Brand"), (QStringList{"Sony", "Sony", "Sony"}));
    QCOMPARE(database.MyTable.recNo(), 2u);

    // With the search ended the camera shows again, first in item order, its brand untouched.
    database.endSearch();
    QCOMPARE(column(table, "Brand"), (QStringList{"Sony Corp", "Sony", "Sony", "Sony"}));
    QVERIFY(hasTag(table.file("HOME.MDX"), "NEWINDEX"));
}

// No tag to keep: the run neither needs nor makes an index file.
void SrchRepTest::withoutSortLevelsTheRunCompletesInRecordOrder() {
    // Without a sort the run walks record order and each cost of 10 becomes 7; the engine gives
    // costs with four decimals, as "7.0000".
    OpenItemTable table(items());
    MessageRecorder messages;
    records::TSearchAndReplace window(nullptr, table.database);
    runWindow(window, [&] {
        choose(window, CostField, "10", "7");
        start(window);
    });
    QCOMPARE(messages.texts(), QStringList{"Global Search and Replace Complete."});
    QCOMPARE(column(table, "Item"), (QStringList{"TV", "Radio", "Camera", "Hifi"}));
    QCOMPARE(column(table, "Cost"), (QStringList{"7.0000", "7.0000", "10.5000", "7.0000"}));
    QVERIFY(table.database.MyTable.indexName().empty());
    QVERIFY(!QFile::exists(table.file("HOME.MDX")));
}

// Answers No, then Yes to All. In item order the camera's 10.5 is no match, the hifi is refused,
// the radio changed and the TV changed without a question, giving 4 processed, 3 found, 2 changed.
// The closing message gets OK once the script is empty.
void SrchRepTest::confirmingAsksBeforeEachChange() {
    OpenItemTable table(items());
    sortByItem(table);
    MessageRecorder messages;
    messages.answers = {forms::No, forms::YesToAll};
    records::TSearchAndReplace window(nullptr, table.database);
    runWindow(window, [&] {
        choose(window, CostField, "10", "12.5");
        control<QCheckBox>(window, "ConfirmBox")->setChecked(true);
        start(window);
    });
    // In the viewer's order: the hifi is refused, the radio changed and the TV without a
    // question.
    QCOMPARE(messages.texts(), (QStringList{"Item = \"Hifi\".  Change this record?",
                                            "Item = \"Radio\".  Change this record?",
                                            "Global Search and Replace Complete."}));
    const forms::Message& question = messages.messages.front();
    QCOMPARE(question.title, QString("Confirm"));
    // The question offers four buttons, with Yes as the default.
    QCOMPARE(question.buttons, forms::Yes | forms::No | forms::YesToAll | forms::Cancel);
    QCOMPARE(question.defaultButton, int(forms::Yes));
    QCOMPARE(counters(window), (QStringList{"4", "3", "2"}));
    QCOMPARE(column(table, "Item"), (QStringList{"Camera", "Hifi", "Radio", "TV"}));
    QCOMPARE(column(table, "Cost"), (QStringList{"10.5000", "10.0000", "12.5000", "12.5000"}));
}

// OtherRun holds the table from a second process until the block ends, after the window has
// closed; the window must refuse with InUseMessage, change nothing and leave the database open.
void SrchRepTest::inUseElsewhereChangesNothing() {
    OpenItemTable table(items());
    MessageRecorder messages;
    records::TSearchAndReplace window(nullptr, table.database);
    bool stillOpen = false;
    {
        OtherRun other(table.path());
        runWindow(
            window,
            [&] {
                choose(window, BrandField, "sony", "Sony");
                start(window);
            },
            &stillOpen);
    }
    QCOMPARE(messages.texts(), QStringList{InUseMessage});
    QVERIFY(stillOpen);
    QVERIFY(table.database.MyTable.isOpen());
    QCOMPARE(column(table, "Brand"), (QStringList{"Sony", "SONY", "Sony Corp", "sony"}));
}

// The disk fills up as the second change is written: the first stays, and the table comes back
// shared, in its order, with the search in force and the current item.
void SrchRepTest::anEngineErrorPartWayRestoresTheTable() {
    // Sorted, the camera hidden and the hifi current. This handler takes the place of the
    // recorder's own but still fills its messages, and the recorder's destructor clears it at the
    // end.
    OpenItemTable table(items());
    sortByItem(table);
    model::OpenDatabase& database = table.database;
    searchWithoutCamera(database);
    QVERIFY(database.MyTable.gotoBookmark(4)); // the hifi
    MessageRecorder messages;
    // Both questions are answered Yes; the disk is full by the time of the second.
    std::optional<fileio::ScopedFault> fault;
    forms::setMessageHandler([&](const forms::Message& message) {
        messages.messages.push_back(message);
        // Message 1 asks about the hifi, message 2 about the radio; arming the fault while
        // answering the second makes the radio's write fail after the hifi's has gone through.
        if (messages.messages.size() == 2)
            fault.emplace(fileio::FaultPlan::fullDisk().on("HOME.DBF"));
        return int(forms::Yes);
    });
    records::TSearchAndReplace window(nullptr, table.database);
    bool stillOpen = false;
    runWindow(
        window,
        [&] {
            choose(window, BrandField, "sony", "Sony");
            control<QCheckBox>(window, "ConfirmBox")->setChecked(true);
            start(window);
        },
        &stillOpen);
    QVERIFY(fault && fault->fired());
    QCOMPARE(messages.texts().size(), 3);
    // Drops the two questions, leaving only the error report.
    messages.messages.erase(messages.messages.begin(), messages.messages.begin() + 2);
    QCOMPARE(messages.texts().size(), 1);
    const QString text = messages.texts().front();
    // The report gives the count of changes made before the error, then the engine's message,
    // which names HOME.DBF.
    QVERIFY2(text.startsWith("Search and replace stopped on an error.  1 record was changed "
                             "before it.\n\n"),
             qPrintable(text));
    QVERIFY2(text.contains("HOME.DBF"), qPrintable(text));
    QVERIFY(stillOpen);
    // The window stays open with Start enabled, so the run can be tried again.
    QVERIFY(control<QPushButton>(window, "StartButton")->isEnabled());

    QVERIFY(database.searchOn());
    QVERIFY(!database.MyTable.exclusive());
    QCOMPARE(QString::fromStdString(database.MyTable.indexName()), QString("NewIndex"));
    // Record 4 is the hifi, current before the run.
    QCOMPARE(database.MyTable.recNo(), 4u);
    QCOMPARE(column(table, "Item"), (QStringList{"Hifi", "Radio", "TV"}));
    // In the viewer's order the hifi came first and was changed; the radio was not.
    QCOMPARE(column(table, "Brand"), (QStringList{"Sony", "SONY", "Sony"}));
    QVERIFY(hasTag(table.file("HOME.MDX"), "NEWINDEX"));
}

PNHOLD_GUI_TEST_MAIN(SrchRepTest)
#include "SrchRepTest.moc"
