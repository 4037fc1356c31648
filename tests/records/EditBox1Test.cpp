// The data list maintenance window: its caption and entry limit, Add, Delete, Sort with its
// question, and Ok and Cancel.

#include "EditorTestSupport.h"

#include "records/EditBox1.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace editor_test;

namespace {

// Collects the list's texts from top to bottom.
QStringList entries(const QListWidget& list) {
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

// Returns the first selected entry's text, or an empty string when nothing is selected.
QString selected(const QListWidget& list) {
    const QList<QListWidgetItem*> items = list.selectedItems();
    return items.isEmpty() ? QString() : items.front()->text();
}

// Runs act while the window is shown modally; a window act leaves open is cancelled.
void runWindow(records::TMyEditBox& window, const std::function<void()>& act) {
    // The zero-delay timer runs act only after exec has started its event loop; rejecting a window
    // act leaves open makes exec return instead of waiting. Capturing window and act by reference
    // holds because exec blocks until the lambda has run.
    QTimer::singleShot(0, &window, [&window, &act] {
        act();
        if (window.isVisible())
            window.reject();
    });
    window.exec();
}

void click(const QObject& window, const char* name) {
    control<QPushButton>(window, name)->click();
}

} // namespace

class EditBox1Test : public QObject {
    Q_OBJECT

private slots:
    void captionAndEntryLimit_data();
    void captionAndEntryLimit();
    void addAppendsWithoutCheckingForEqualEntries();
    void deleteSelectsTheEntryNowInItsPlace();
    void sortAsksAndSortsOnceWithoutRegardToCase();
    void cancelKeepsTheListAsItWas();
    void okReplacesTheListAndWritesTheFiles();
};

void EditBox1Test::captionAndEntryLimit_data() {
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("limit");

    // The list number is cast to model::DataList, from 1 for Brand to 5 for Owner, the same
    // numbers as the HOME.00n list files; each row gives its caption and maximum entry length.
    QTest::newRow("Brand") << 1 << "Edit \"Brand\" List" << 20;
    QTest::newRow("Location") << 2 << "Edit \"Location\" List" << 30;
    QTest::newRow("Purchased From") << 3 << "Edit \"Purchased From\" List" << 40;
    QTest::newRow("Category") << 4 << "Edit \"Category\" List" << 20;
    QTest::newRow("Owner") << 5 << "Edit \"Owner\" List" << 30;
}

void EditBox1Test::captionAndEntryLimit() {
    QFETCH(int, list);
    QFETCH(QString, caption);
    QFETCH(int, limit);
    OpenItemTable table;
    MessageRecorder messages;
    // The window is never shown: its caption and the AddInfo limit are both set when it is
    // constructed.
    records::TMyEditBox window(nullptr, table.database, static_cast<model::DataList>(list));
    QCOMPARE(window.windowTitle(), caption);
    auto* entry = control<QLineEdit>(window, "AddInfo");
    // Fifty characters are typed, and the box keeps only as many as the limit allows.
    QTest::keyClicks(entry, QString(50, 'x'));
    QCOMPARE(entry->text().size(), limit);
}

void EditBox1Test::addAppendsWithoutCheckingForEqualEntries() {
    OpenItemTable table;
    // The list is set in the database before the window is built, and the window opens with its
    // first entry selected.
    table.database.lists.replace(model::DataList::Brand, {"Sony"});
    MessageRecorder messages;
    records::TMyEditBox window(nullptr, table.database, model::DataList::Brand);
    runWindow(window, [&] {
        auto* list = control<QListWidget>(window, "TheList");
        auto* entry = control<QLineEdit>(window, "AddInfo");
        QCOMPARE(selected(*list), QString("Sony"));
        // "  Sony " is trimmed and appended even though "Sony" is already there; the all-space
        // entry trims to nothing and adds nothing.
        entry->setText("  Sony ");
        click(window, "AddButton");
        entry->setText("   ");
        click(window, "AddButton");
        QCOMPARE(entries(*list), (QStringList{"Sony", "Sony"}));
        // After Add the entry box is empty and holds the focus.
        QCOMPARE(entry->text(), QString());
        QCOMPARE(window.focusWidget(), entry);
    });
}

void EditBox1Test::deleteSelectsTheEntryNowInItsPlace() {
    OpenItemTable table;
    table.database.lists.replace(model::DataList::Owner, {"Ann", "Bob", "Cy"});
    MessageRecorder messages;
    records::TMyEditBox window(nullptr, table.database, model::DataList::Owner);
    runWindow(window, [&] {
        auto* list = control<QListWidget>(window, "TheList");
        list->setCurrentRow(2);
        // Deleting row 2 of Ann, Bob and Cy selects Bob, the new last row; deleting Ann at row 0
        // then selects Bob, who moves into row 0.
        click(window, "DeleteButton"); // the last: the new last is selected
        QCOMPARE(selected(*list), QString("Bob"));
        list->setCurrentRow(0);
        click(window, "DeleteButton");
        QCOMPARE(selected(*list), QString("Bob"));
        click(window, "DeleteButton");
        QCOMPARE(list->count(), 0);
        click(window, "DeleteButton"); // nothing left, nothing happens
        QCOMPARE(list->count(), 0);
    });
}

void EditBox1Test::sortAsksAndSortsOnceWithoutRegardToCase() {
    OpenItemTable table;
    table.database.lists.replace(model::DataList::Category, {"banana", "Apple", "cherry", "apple"});
    MessageRecorder messages;
    // The recorder answers the two sort questions in turn, first No and then Yes.
    messages.answers = {forms::No, forms::Yes};
    records::TMyEditBox window(nullptr, table.database, model::DataList::Category);
    runWindow(window, [&] {
        auto* list = control<QListWidget>(window, "TheList");
        click(window, "SortButton");
        // A No answer leaves the order untouched.
        QCOMPARE(entries(*list), (QStringList{"banana", "Apple", "cherry", "apple"}));
        click(window, "SortButton");
        // Case is ignored and equal entries keep their order: "Apple" came before "apple", so it
        // stays first.
        QCOMPARE(entries(*list), (QStringList{"Apple", "apple", "banana", "cherry"}));
        control<QLineEdit>(window, "AddInfo")->setText("Aardvark");
        click(window, "AddButton");
        // An entry added after sorting goes to the end at row 4, since the list is sorted only
        // when asked.
        QCOMPARE(list->item(4)->text(), QString("Aardvark"));
    });
    QCOMPARE(
        messages.texts(),
        (QStringList(2, "Are you sure you want to sort the data?  Sorting cannot be undone.")));
    const forms::Message& asked = messages.messages.front();
    QCOMPARE(asked.title, QString("Confirm"));
    // The question has Yes and No buttons with Yes as the default, and no icon.
    QCOMPARE(asked.buttons, forms::Yes | forms::No);
    QCOMPARE(asked.defaultButton, int(forms::Yes));
    QCOMPARE(asked.icon, forms::MessageIcon::None);
}

void EditBox1Test::cancelKeepsTheListAsItWas() {
    OpenItemTable table;
    table.database.lists.replace(model::DataList::Category, {"b", "a"});
    MessageRecorder messages;
    messages.answers = {forms::Yes};
    records::TMyEditBox window(nullptr, table.database, model::DataList::Category);
    runWindow(window, [&] {
        click(window, "SortButton");
        click(window, "DeleteButton");
        // Cancel throws away both the sort and the delete.
        click(window, "CancelButton");
        QVERIFY(!window.isVisible());
    });
    QCOMPARE(table.database.lists.entries(model::DataList::Category),
             (model::ListEntries{"b", "a"}));
    // Cancelling writes no list file, so HOME.004 is never created.
    QVERIFY(!QFile::exists(table.file("HOME.004")));
}

void EditBox1Test::okReplacesTheListAndWritesTheFiles() {
    OpenItemTable table;
    table.database.lists.replace(model::DataList::Location, {"Den"});
    std::vector<model::DataList> changed;
    // Records each listChanged signal, to show that OK announces only the list it edited, and only
    // once.
    QObject::connect(&table.database, &model::OpenDatabase::listChanged,
                     [&](model::DataList list) { changed.push_back(list); });
    MessageRecorder messages;
    records::TMyEditBox window(nullptr, table.database, model::DataList::Location);
    runWindow(window, [&] {
        control<QLineEdit>(window, "AddInfo")->setText("Attic");
        click(window, "AddButton");
        click(window, "OkButton");
        QVERIFY(!window.isVisible());
    });
    QVERIFY(messages.messages.empty());
    QCOMPARE(table.database.lists.entries(model::DataList::Location),
             (model::ListEntries{"Den", "Attic"}));
    QCOMPARE(changed, std::vector<model::DataList>{model::DataList::Location});
    QFile file(table.file("HOME.002"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The edited list is written with each entry followed by CR LF, the new entry after the old
    // one.
    QCOMPARE(file.readAll(), QByteArray("Den\r\nAttic\r\n"));
    // The other four list files are written as well, even though their lists did not change.
    for (const char* other : {"HOME.001", "HOME.003", "HOME.004", "HOME.005"})
        QVERIFY2(QFile::exists(table.file(other)), other);
}

PNHOLD_GUI_TEST_MAIN(EditBox1Test)
#include "EditBox1Test.moc"
