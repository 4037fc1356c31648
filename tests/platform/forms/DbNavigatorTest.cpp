/*
 * Checks a database navigator widget bound to a forms::DataSource over a dbase::Table. It covers
 * which of the ten buttons are enabled for each cursor position and table state, that clicks move,
 * edit, post, cancel and delete, and that confirmations and failures go through the message
 * handler. Each test builds its table with openTable, then a DataSource over *table_, then a
 * navigator bound to that source, so the table is open before the source is made. init installs a
 * handler that records each message in shown_ and answers with answer_, so no real dialog opens.
 * cleanup removes that handler before the table and folder go.
 */
#include "platform/forms/DbNavigator.h"
#include "platform/dbase/Table.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/MessageBox.h"
#include "support/GuiTestMain.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using Nav = forms::DbNavigator;

namespace {

// One message as the handler received it; buttons is the bit set of forms::Yes, forms::No and the
// like.
struct Shown {
    QString text;
    QString title;
    int buttons;
};

// Which buttons are enabled, as a string of ten 0/1 digits in button order.
QString enabledButtons(const Nav& navigator) {
    QString digits;
    // Digit i belongs to the button whose enum value is i, so the digits follow the enum order
    // from 0 to ButtonCount - 1.
    for (int i = 0; i < Nav::ButtonCount; ++i)
        digits += navigator.isButtonEnabled(static_cast<Nav::Button>(i)) ? '1' : '0';
    return digits;
}

} // namespace

class DbNavigatorTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buttonsFollowPositionAndState();
    void readOnlyAndClosedTablesOfferNoChanges();
    void buttonsMoveAndEdit();
    void deleteAsksFirst();
    void engineErrorsBecomeMessages();
    void browseModeShowsOnlyTheMoves();

private:
    void openTable(const std::vector<std::string>& names, bool readOnly = false);

    // A fresh temporary folder per test, made in init and deleted in cleanup, so no test sees
    // another test's ITEMS.DBF.
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<dbase::Table> table_;
    std::vector<Shown> shown_;
    // The button the handler returns for every message; init resets it to Yes, so a test that sets
    // No does not carry it into the next test.
    int answer_ = forms::Yes;
};

void DbNavigatorTest::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    // Both variables point at the temporary folder, so anything looked up through them during the
    // test lands in a folder that cleanup deletes.
    qputenv("PNHOLD_HOME", folder_->path().toUtf8());
    qputenv("XDG_CONFIG_HOME", folder_->path().toUtf8());
    table_ = std::make_unique<dbase::Table>();
    shown_.clear();
    answer_ = forms::Yes;
    forms::setMessageHandler([this](const forms::Message& m) {
        shown_.push_back({m.text, m.title, m.buttons});
        return answer_;
    });
}

void DbNavigatorTest::cleanup() {
    // The handler goes first because it captures this; the table is released before its folder so
    // the DBF file is not deleted under an open table.
    forms::setMessageHandler({});
    table_.reset();
    folder_.reset();
}

// Creates ITEMS.DBF with one 12-character NAME field, fills it through a separate writer table,
// then opens table_ on the same file, read-only when asked.
void DbNavigatorTest::openTable(const std::vector<std::string>& names, bool readOnly) {
    const std::string folder = folder_->path().toStdString();
    dbase::Table::create(folder + "/ITEMS.DBF", {{"NAME", dbase::FieldType::Character, 12}});
    {
        // The writer lives in its own block, so it is destroyed before table_ opens the file.
        dbase::Table writer;
        writer.setDatabaseName(folder);
        writer.setTableName("ITEMS");
        writer.open();
        for (const std::string& name : names) {
            writer.insert();
            writer.setFieldText(0, name);
            writer.post();
        }
    }
    table_->setDatabaseName(folder);
    table_->setTableName("ITEMS");
    table_->setReadOnly(readOnly);
    table_->open();
    // Every test therefore starts on row 0.
    table_->first();
}

void DbNavigatorTest::buttonsFollowPositionAndState() {
    openTable({"lamp", "chair", "table"});
    forms::DataSource source(*table_);
    Nav navigator;
    QCOMPARE(enabledButtons(navigator), QString("0000000000")); // not bound yet
    // Once bound, the first row turns First and Prior off; the last digit stays on while browsing
    // and goes off while editing.
    navigator.setDataSource(&source);

    //                                         F P N L I D E P C R
    QCOMPARE(enabledButtons(navigator), QString("0011111001")); // first row
    source.next();
    QCOMPARE(enabledButtons(navigator), QString("1111111001"));
    source.last();
    QCOMPARE(enabledButtons(navigator), QString("1100111001"));
    source.edit();
    // While editing, Insert, Delete, Edit and the last button go off and Post and Cancel come on;
    // First and Prior still follow the position.
    QCOMPARE(enabledButtons(navigator), QString("1100000110"));
    source.cancel();
    QCOMPARE(enabledButtons(navigator), QString("1100111001"));
    source.insert();
    QCOMPARE(enabledButtons(navigator), QString("1100000110"));
    source.cancel();

    // A command works on the table directly and tells the data source afterwards.
    table_->first();
    // Without this call the navigator would not learn of the move made on table_; with it the
    // digits match the first row again.
    source.notifyCurrentChanged();
    QCOMPARE(enabledButtons(navigator), QString("0011111001"));
    // A filter that rejects every record leaves no rows, so only Insert and the last button stay
    // on.
    table_->setFilter([](const dbase::RecordView&) { return false; });
    source.notifyDataChanged();
    QCOMPARE(enabledButtons(navigator), QString("0000100001")); // nothing to delete or edit

    navigator.setDataSource(nullptr);
    // Unbinding turns every button off again.
    QCOMPARE(enabledButtons(navigator), QString("0000000000"));
}

void DbNavigatorTest::readOnlyAndClosedTablesOfferNoChanges() {
    openTable({"lamp", "chair"}, true);
    forms::DataSource source(*table_);
    Nav navigator;
    navigator.setDataSource(&source);
    // Read-only keeps the moves and the last button but offers no Insert, Delete or Edit; once the
    // table is closed nothing stays on.
    QCOMPARE(enabledButtons(navigator), QString("0011000001"));
    table_->close();
    source.notifyDataChanged();
    QCOMPARE(enabledButtons(navigator), QString("0000000000"));
}

void DbNavigatorTest::buttonsMoveAndEdit() {
    openTable({"lamp", "chair", "table"});
    forms::DataSource source(*table_);
    Nav navigator;
    navigator.setDataSource(&source);
    // The spy counts every buttonPressed emission from the clicks below.
    QSignalSpy pressed(&navigator, &Nav::buttonPressed);

    navigator.button(Nav::Last)->click();
    // Positions are zero-based: Last on three rows gives 2.
    QCOMPARE(table_->position(), 2);
    navigator.button(Nav::Prior)->click();
    QCOMPARE(table_->position(), 1);
    navigator.button(Nav::First)->click();
    QCOMPARE(table_->position(), 0);
    navigator.button(Nav::Next)->click();
    QCOMPARE(table_->position(), 1);

    navigator.button(Nav::Edit)->click();
    QVERIFY(table_->state() == dbase::Table::State::Edit);
    table_->setFieldText(0, "armchair");
    navigator.button(Nav::Post)->click();
    QVERIFY(table_->state() == dbase::Table::State::Browse);
    // Post writes the edit back, so row 1 now reads armchair.
    QCOMPARE(table_->recordAt(1).text(0), std::string("armchair"));

    navigator.button(Nav::Insert)->click();
    table_->setFieldText(0, "unwanted");
    navigator.button(Nav::Cancel)->click();
    // Cancel drops the inserted row, so the count is still 3.
    QCOMPARE(table_->recordCount(), 3);

    navigator.press(Nav::Post); // disabled: nothing happens
    // Eight clicks above (Last, Prior, First, Next, Edit, Post, Insert, Cancel) give 8; press on
    // the disabled Post adds no ninth.
    QCOMPARE(pressed.count(), 8);
    QCOMPARE(pressed.last().at(0).value<Nav::Button>(), Nav::Cancel);
    QVERIFY(shown_.empty());
}

void DbNavigatorTest::deleteAsksFirst() {
    openTable({"lamp", "chair"});
    forms::DataSource source(*table_);
    Nav navigator;
    navigator.setDataSource(&source);

    // With No as the answer, the confirmation leaves both rows in place.
    answer_ = forms::No;
    navigator.button(Nav::Delete)->click();
    QCOMPARE(table_->recordCount(), 2);
    QCOMPARE(shown_.size(), std::size_t(1));
    QCOMPARE(shown_[0].text, QString("Delete record?"));
    QCOMPARE(shown_[0].title, QString("Confirm"));
    QCOMPARE(shown_[0].buttons, forms::Yes | forms::No);

    answer_ = forms::Yes;
    navigator.button(Nav::Delete)->click();
    QCOMPARE(table_->recordCount(), 1);
    // Yes deletes the current row, the first one, which leaves chair.
    QCOMPARE(table_->recordAt(0).text(0), std::string("chair"));
}

void DbNavigatorTest::engineErrorsBecomeMessages() {
    openTable({"lamp"});
    forms::DataSource source(*table_);
    Nav navigator;
    navigator.setDataSource(&source);

    // Another window closed the table without telling the data source: the navigator still
    // offers Edit, and the engine refuses.
    table_->close();
    // The refusal text is taken from the engine itself, so the message can be compared with it
    // exactly.
    std::string refusal;
    try {
        table_->edit();
    } catch (const dbase::DatabaseError& error) {
        refusal = error.what();
    }
    QVERIFY(!refusal.empty());
    navigator.button(Nav::Edit)->click();
    QCOMPARE(shown_.size(), std::size_t(1));
    QCOMPARE(shown_[0].title, QString("Error"));
    QCOMPARE(shown_[0].text, QString::fromStdString(refusal));
    // After the error every button is off, matching the closed table.
    QCOMPARE(enabledButtons(navigator), QString("0000000000"));
}

void DbNavigatorTest::browseModeShowsOnlyTheMoves() {
    openTable({"lamp", "chair"});
    forms::DataSource source(*table_);
    Nav navigator;
    navigator.setDataSource(&source);
    // Only the four moves stay visible; show() is needed because a widget that was never shown
    // reports isVisible() as false.
    navigator.setVisibleButtons({Nav::First, Nav::Prior, Nav::Next, Nav::Last});
    navigator.show();
    for (int i = 0; i < Nav::ButtonCount; ++i) {
        const auto which = static_cast<Nav::Button>(i);
        // i <= Nav::Last holds for the first four enum values, which are the moves.
        QCOMPARE(navigator.isButtonVisible(which), i <= Nav::Last);
        QCOMPARE(navigator.button(which)->isVisible(), i <= Nav::Last);
        QVERIFY(!navigator.button(which)->toolTip().isEmpty());
    }
    // Pressing a hidden button neither deletes nor asks.
    navigator.press(Nav::Delete); // hidden: nothing happens
    QCOMPARE(table_->recordCount(), 2);
    QVERIFY(shown_.empty());
}

PNHOLD_GUI_TEST_MAIN(DbNavigatorTest)

#include "DbNavigatorTest.moc"
