// The date, currency and numeric format menus: their check marks at start-up, what choosing an
// item changes, the viewer's dates, and the choices written when the window closes.

#include "MainWinTestSupport.h"

#include "model/DisplayFormats.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/DbGrid.h"
#include "platform/forms/TableModel.h"

#include <QLocale>
#include <QSignalSpy>

using namespace testing_support;

namespace {

// Every date, currency and numeric menu item, in the order that checkedFormatItems reports them.
// Each expected list in the tests must use this order: leading zeros first, then the date layout,
// then currency, then numeric. The twelve date layouts match the stored "Date Format" numbers 1 to
// 12: MenuDateMDYSlash is 1, MenuDateMDYDashYr is 8, MenuDateDMYDashYr is 11 and MenuDateDMYDotYr
// is 12.
const QList<QByteArray> FormatItems = {
    "MenuDateLeadingZeros", "MenuDateMDYSlash", "MenuDateMDYDash",    "MenuDateMDYDot",
    "MenuDateDMYSlash",     "MenuDateDMYDash",  "MenuDateDMYDot",     "MenuDateMDYSlashYr",
    "MenuDateMDYDashYr",    "MenuDateMDYDotYr", "MenuDateDMYSlashYr", "MenuDateDMYDashYr",
    "MenuDateDMYDotYr",     "MenuCurrencyUS",   "MenuCurrencyWin",    "MenuNumericUS",
    "MenuNumericWin",
};

// Walks FormatItems in order and keeps the names whose action is checked. An empty result means no
// format item carries a mark.
QList<QByteArray> checkedFormatItems(const app::TMain& window) {
    QList<QByteArray> checked;
    for (const QByteArray& name : FormatItems)
        if (control<QAction>(window, name)->isChecked())
            checked << name;
    return checked;
}

// QAction::trigger acts like a menu click, so a checkable item has its mark flipped before the
// window's handler runs.
void choose(const app::TMain& window, const QByteArray& item) {
    control<QAction>(window, item)->trigger();
}

// The viewer's text for the purchase date of the first item.
QString shownPurchaseDate(const app::TMain& window) {
    // The column is found by its header text, so the test does not depend on column order. Row 0
    // is the database's only item. If no column matches, the returned text fails any date
    // comparison and shows a readable reason.
    const QAbstractItemModel* model = control<forms::DbGrid>(window, "ViewerGrid")->model();
    for (int column = 0; column < model->columnCount(); ++column)
        if (model->headerData(column, Qt::Horizontal).toString() == "Purchase Date")
            return model->index(0, column).data().toString();
    return "no such column";
}

} // namespace

// Qt Test calls init before each test function, and before each data row, and calls cleanup after
// it. Each slot therefore builds its own TMain on a fresh fixture.
class MainWinFormatsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checkMarksAtStartUp_data();
    void checkMarksAtStartUp();
    void dateItemsRedrawTheViewer();
    void choosingTheCheckedItemChangesNothing();
    void numberItemsAndTheChoicesWrittenAtClose();

private:
    // Starts from a database of one item bought on 3 January 1997, with the given "Misc" keys.
    void prepareDatabase(const QByteArray& miscKeys);

    // Rebuilt for every row, so ini files, data folders and captured messages never carry from one
    // test to the next.
    std::unique_ptr<MainWindowFixture> fixture_;
};

void MainWinFormatsTest::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
}

void MainWinFormatsTest::cleanup() {
    fixture_.reset();
}

// This must run before the TMain is constructed, because the window reads "Last Database" from the
// global ini while it starts up.
void MainWinFormatsTest::prepareDatabase(const QByteArray& miscKeys) {
    const QString path = fixture_->folders.inData("ITEMS.DBF");
    makeItemTable(path, {"Radio"});
    {
        // The block ends the Table's lifetime before the ini is written and before any window
        // opens the same file.
        dbase::Table table;
        table.setDatabaseName(fixture_->folders.data().toStdString());
        table.setTableName("ITEMS.DBF");
        table.open();
        table.first();
        table.edit();
        // shownPurchaseDate reads this date back through the viewer's "Purchase Date" column.
        table.setFieldDate(table.fieldIndex("PurchDate"), dbase::Date{1997, 1, 3});
        table.post();
    }
    // Names the new table as the last database, so the window opens it at start-up. miscKeys is
    // appended unchanged, so each key in it must end with a newline.
    writeText(fixture_->folders.globalIni(),
              "[Misc]\nLast Database=" + path.toUtf8() + "\n" + miscKeys);
}

void MainWinFormatsTest::checkMarksAtStartUp_data() {
    QTest::addColumn<QByteArray>("miscKeys");
    QTest::addColumn<QList<QByteArray>>("checked");
    QTest::addColumn<QString>("shownDate");

    // A date format outside 1 to 12 leaves the locale's pattern in force.
    model::DisplayFormats locale;
    // The locale's date pattern is built the same way the window builds it, so the rows that fall
    // back to it pass on any machine.
    model::setLocaleDatePattern(locale, QLocale::system());
    const QString localeDate = model::dateText(locale, {1997, 1, 3});

    // With no keys the window marks mm/dd/yy, U.S. currency and U.S. numeric, and prints the date
    // without leading zeros.
    QTest::newRow("defaults") << QByteArray()
                              << QList<QByteArray>{"MenuDateMDYSlash", "MenuCurrencyUS",
                                                   "MenuNumericUS"}
                              << "1/3/97";
    // Format 11 is the dash-separated, day-first, four-digit-year layout, and 2 selects the
    // Windows setting. The leading-zeros flag is read as "YES" here and as "Yes" in the last row.
    QTest::newRow("regional choices")
        << QByteArray("Date Format=11\nDate Leading Zeros=YES\nCurrency Format=2\n"
                      "Numeric Format=2\n")
        << QList<QByteArray>{"MenuDateLeadingZeros", "MenuDateDMYDashYr", "MenuCurrencyWin",
                             "MenuNumericWin"}
        << "03-01-1997";
    // Values outside each accepted range leave every format item unmarked. This includes currency
    // 3, which is one past the Windows setting.
    QTest::newRow("none of the numbers") << QByteArray("Date Format=0\nCurrency Format=3\n"
                                                       "Numeric Format=0\n")
                                         << QList<QByteArray>{} << localeDate;
    // Format 13 marks no date layout, yet leading zeros is still marked on its own. The date stays
    // in the locale's pattern, not a padded form.
    QTest::newRow("format 13 with leading zeros")
        << QByteArray("Date Format=13\nDate Leading Zeros=Yes\n")
        << QList<QByteArray>{"MenuDateLeadingZeros", "MenuCurrencyUS", "MenuNumericUS"}
        << localeDate;
}

void MainWinFormatsTest::checkMarksAtStartUp() {
    QFETCH(QByteArray, miscKeys);
    QFETCH(QList<QByteArray>, checked);
    QFETCH(QString, shownDate);
    prepareDatabase(miscKeys);
    app::TMain window({});
    window.show();
    QCOMPARE(checkedFormatItems(window), checked);
    QCOMPARE(shownPurchaseDate(window), shownDate);
    // Any message the window raised during start-up fails the row, and the joined texts are shown
    // as the reason.
    QVERIFY2(fixture_->messages.messages.empty(),
             qPrintable(fixture_->messages.texts().join(" | ")));
}

void MainWinFormatsTest::dateItemsRedrawTheViewer() {
    // Format 8 is the dash-separated, month-first, four-digit-year layout, so 3 January 1997 first
    // shows as "1-3-1997".
    prepareDatabase("Date Format=8\n");
    app::TMain window({});
    window.show();
    QCOMPARE(shownPurchaseDate(window), QString("1-3-1997"));

    // Leading zeros pads the day and month without moving the layout's mark. A second choice
    // removes the padding again.
    choose(window, "MenuDateLeadingZeros");
    QCOMPARE(shownPurchaseDate(window), QString("01-03-1997"));
    QCOMPARE(checkedFormatItems(window),
             (QList<QByteArray>{"MenuDateLeadingZeros", "MenuDateMDYDashYr", "MenuCurrencyUS",
                                "MenuNumericUS"}));
    choose(window, "MenuDateLeadingZeros");
    QCOMPARE(shownPurchaseDate(window), QString("1-3-1997"));
    QVERIFY(!control<QAction>(window, "MenuDateLeadingZeros")->isChecked());

    // Another format takes the mark from the old one, and typed dates follow it too.
    choose(window, "MenuDateDMYDot");
    QCOMPARE(shownPurchaseDate(window), QString("3.1.97"));
    QCOMPARE(checkedFormatItems(window),
             (QList<QByteArray>{"MenuDateDMYDot", "MenuCurrencyUS", "MenuNumericUS"}));
    const model::DisplayFormats& formats = window.database().formats;
    // Reading a typed date follows the newly chosen dotted, day-first layout. The slash form it
    // had before is now rejected.
    QVERIFY(model::readDate(formats, "3.1.97", QDate(2025, 1, 1)) == (dbase::Date{1997, 1, 3}));
    QVERIFY(!model::readDate(formats, "3/1/97", QDate(2025, 1, 1)));
}

void MainWinFormatsTest::choosingTheCheckedItemChangesNothing() {
    prepareDatabase("Date Format=8\nDate Leading Zeros=Yes\n");
    app::TMain window({});
    window.show();
    const QList<QByteArray> before = checkedFormatItems(window);
    // The spy is attached only after start-up, so it counts just the refreshes that the three
    // choices below cause.
    QSignalSpy refreshes(&window.database().MyDataSource, &forms::DataSource::dataChanged);

    // Each of these items is already checked, so choosing it must keep its mark, change no pattern
    // and cause no refresh.
    choose(window, "MenuDateMDYDashYr");
    choose(window, "MenuCurrencyUS");
    choose(window, "MenuNumericUS");

    QCOMPARE(checkedFormatItems(window), before);
    QCOMPARE(refreshes.count(), 0);
    // The pattern keeps the zero-padded month and day that the stored leading-zeros flag gave it.
    QCOMPARE(window.database().formats.datePattern, QString("mm-dd-yyyy"));
    QCOMPARE(shownPurchaseDate(window), QString("01-03-1997"));
}

void MainWinFormatsTest::numberItemsAndTheChoicesWrittenAtClose() {
    // Currency 3 is out of range, so no currency item is marked. The number itself is still kept
    // in formats.currencyFormat.
    prepareDatabase("Currency Format=3\n");
    {
        app::TMain window({});
        window.show();
        model::DisplayFormats& formats = window.database().formats;
        QCOMPARE(checkedFormatItems(window),
                 (QList<QByteArray>{"MenuDateMDYSlash", "MenuNumericUS"}));
        QCOMPARE(formats.currencyFormat, 3);

        choose(window, "MenuNumericWin");
        QCOMPARE(checkedFormatItems(window),
                 (QList<QByteArray>{"MenuDateMDYSlash", "MenuNumericWin"}));
        // Fixed regional separators are used so the Windows-setting results do not depend on the
        // machine. The expected texts below show comma as the decimal mark, dot as the thousands
        // mark, and two decimal places.
        formats.regional = {u',', u'.', 2};
        QCOMPARE(model::NumericText(formats, 1234, 1, 0), QString("1.234"));
        choose(window, "MenuNumericUS");
        QCOMPARE(model::NumericText(formats, 1234, 1, 0), QString("1,234"));
        // The Windows numeric setting is chosen again, so the value written at close is 2.
        choose(window, "MenuNumericWin");

        choose(window, "MenuCurrencyUS");
        // U.S. currency ignores the regional values and uses comma thousands with a dot and two
        // decimals.
        QCOMPARE(model::CurrencyText(formats, -1234567.5, 1), QString("-1,234,567.50"));
        choose(window, "MenuCurrencyWin");
        QCOMPARE(model::CurrencyText(formats, -1234567.5, 1), QString("-1.234.567,50"));
        QCOMPARE(checkedFormatItems(window),
                 (QList<QByteArray>{"MenuDateMDYSlash", "MenuCurrencyWin", "MenuNumericWin"}));

        // Day-first dotted with a four-digit year is format 12. Leading zeros was off, so choosing
        // it turns it on.
        choose(window, "MenuDateDMYDotYr");
        choose(window, "MenuDateLeadingZeros");
        // Closing writes the current choices to the global ini. The block then destroys the window
        // before the file is read.
        window.close();
    }
    const QByteArray global = readText(fixture_->folders.globalIni());
    // Each written value reflects the menu: the Windows currency choice replaces the stored 3, and
    // the flag is written as "Yes".
    QCOMPARE(iniValue(global, "Misc", "Date Format"), QByteArray("12"));
    QCOMPARE(iniValue(global, "Misc", "Date Leading Zeros"), QByteArray("Yes"));
    QCOMPARE(iniValue(global, "Misc", "Currency Format"), QByteArray("2"));
    QCOMPARE(iniValue(global, "Misc", "Numeric Format"), QByteArray("2"));
    QVERIFY2(fixture_->messages.messages.empty(),
             qPrintable(fixture_->messages.texts().join(" | ")));
}

PNHOLD_MAIN_WINDOW_TEST_MAIN(MainWinFormatsTest)
#include "MainWinFormatsTest.moc"
