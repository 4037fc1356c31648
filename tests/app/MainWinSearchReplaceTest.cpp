// Search and replace from the main window: the menu item opens the window, and a run over a
// search in force leaves "SEARCH ON", the count and the viewer showing the search again.

#include "MainWinTestSupport.h"

#include "platform/forms/TableModel.h"
#include "records/SrchRep.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace testing_support;

namespace {

// Runs act on the window once its modal loop runs; a window act leaves open is cancelled.
void whenWindowOpens(const std::function<void(records::TSearchAndReplace&)>& act) {
    // singleShot(0) queues the lambda, so it runs only once the caller has entered the window's
    // modal loop. The trigger that opens the window blocks until that window closes.
    QTimer::singleShot(0, [act] {
        const auto modal = [] {
            return qobject_cast<records::TSearchAndReplace*>(QApplication::activeModalWidget());
        };
        // If no modal window of this type shows up within 5 seconds, act is skipped and the
        // caller's checks fail on their own.
        if (!QTest::qWaitFor([&] { return modal() != nullptr; }, 5000))
            return;
        // QPointer becomes null if the window is deleted during act, so the visibility check below
        // never touches a freed object.
        QPointer<records::TSearchAndReplace> window = modal();
        act(*window);
        // Rejecting a window that act left open ends the modal loop, so the trigger returns and
        // the test cannot hang.
        if (window != nullptr && window->isVisible())
            window->reject();
    });
}

// Reads column 0 of each row in the viewer's model, which is the item text as displayed, top to
// bottom.
QStringList shownItems(const app::TMain& window) {
    const auto* model = control<forms::TableModel>(window, "ViewerModel");
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString();
    return rows;
}

} // namespace

class MainWinSearchReplaceTest : public QObject {
    Q_OBJECT

private slots:
    void runKeepsTheSearchInForce();
};

void MainWinSearchReplaceTest::runKeepsTheSearchInForce() {
    MainWindowFixture fixture;
    writeText(fixture.folders.globalIni(), "[Misc]\nShow Tips=No\n");
    // "lamp" and "LAMP" differ only in letter case. The expected result shows that the run matches
    // both.
    makeItemTable(fixture.folders.inHome("MASTER.DBF"), {"lamp", "table", "LAMP"});
    app::TMain window(QStringList{});
    model::OpenDatabase& database = window.database();
    // This filter keeps every record except "table", so the search shows 2 of the 3 records.
    database.setSearchFilter(
        [](const dbase::RecordView& record) { return record.text(0) != "table"; });
    window.EnableEndSearch();
    database.restoreSearch();
    window.DisplayCount();

    QString caption;
    // Queued before the trigger below, because the trigger blocks in the window's modal loop until
    // the window closes.
    whenWindowOpens([&](records::TSearchAndReplace& replace) {
        caption = replace.windowTitle();
        control<QComboBox>(replace, "FieldBox")->setCurrentIndex(0);
        control<QLineEdit>(replace, "SearchText")->setText("Lamp");
        control<QLineEdit>(replace, "ReplaceText")->setText("Desk lamp");
        // Searches field 0 for "Lamp" and starts the run. Both "lamp" and "LAMP" are expected to
        // become "Desk lamp".
        control<QPushButton>(replace, "StartButton")->click();
    });
    control<QAction>(window, "MenuSearchReplace")->trigger();

    QCOMPARE(caption, QString("Search and Replace"));
    QCOMPARE(fixture.messages.texts(), QStringList{"Global Search and Replace Complete."});
    QVERIFY(database.searchOn());
    QVERIFY(!control<QLabel>(window, "SearchOnLabel")->isHidden());
    // Still 2 after the run: the filter hides "table" as before, and the count is shown again.
    QCOMPARE(control<QLabel>(window, "CountLabel")->text(), QString("2"));
    QCOMPARE(shownItems(window), (QStringList{"Desk lamp", "Desk lamp"}));
}

PNHOLD_GUI_TEST_MAIN(MainWinSearchReplaceTest)
#include "MainWinSearchReplaceTest.moc"
