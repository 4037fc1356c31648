// The printer selection: the default printer or one of the system's printers, the stored index
// shown only while it names a printer, and a size that follows the screen factor each showing.
#include "ChooserTestSupport.h"

#include "platform/report/PrintDestination.h"
#include "reports/PrtSel.h"

#include <QComboBox>
#include <QRadioButton>

using chooser_test::control;
using chooser_test::ReportDatabase;

// Each private slot runs as one Qt Test case against a TPrintSelect built over a fresh
// ReportDatabase.
class PrtSelTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheStoredChoiceAmongTheSystemsPrinters();
    void okStoresTheChoiceAndCancelKeepsIt();
    void everyShowingIsSizedForTheFactorInForce();
};

void PrtSelTest::showsTheStoredChoiceAmongTheSystemsPrinters() {
    ReportDatabase data;
    data.database.settings.defaultPrinter = false;
    data.database.settings.printerIndex = 0;
    // The dialog takes the database's settings, and the later steps change them while it is
    // hidden, so each showing reads them again.
    reports::TPrintSelect select(nullptr, data.database);
    QCOMPARE(select.windowTitle(), QString("Printer Selection"));
    select.show();
    QVERIFY(control<QRadioButton>(select, "OtherPrinter")->isChecked());
    auto* list = control<QComboBox>(select, "PrinterList");
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->itemText(i);
    QCOMPARE(shown, report::printerNames());
    // With no printers on the computer the list is empty and has no current item (-1); otherwise
    // index 0 selects the first name.
    QCOMPARE(list->currentIndex(), shown.isEmpty() ? -1 : 0);
    select.hide();

    // Changed while hidden: the next show must follow the new settings, not the ones it showed
    // before.
    data.database.settings.defaultPrinter = true;
    // An index equal to the printer count is one past the last name, so it names no printer and
    // the list shows no selection.
    data.database.settings.printerIndex = static_cast<int>(shown.size());
    select.show();
    QVERIFY(control<QRadioButton>(select, "DefaultPrinter")->isChecked());
    QCOMPARE(list->currentIndex(), -1);
}

void PrtSelTest::okStoresTheChoiceAndCancelKeepsIt() {
    ReportDatabase data;
    model::Settings& settings = data.database.settings;
    settings.defaultPrinter = true;
    // Cancel must leave both values as they were, even after the radio button was switched.
    settings.printerIndex = 7; // a printer that is gone
    reports::TPrintSelect select(nullptr, data.database);
    select.show();
    control<QRadioButton>(select, "OtherPrinter")->setChecked(true);
    control<QPushButton>(select, "CancelButton")->click();
    QVERIFY(settings.defaultPrinter);
    QCOMPARE(settings.printerIndex, 7);

    select.show();
    control<QRadioButton>(select, "OtherPrinter")->setChecked(true);
    control<QPushButton>(select, "OkButton")->click();
    QVERIFY(!select.isVisible());
    QVERIFY(!settings.defaultPrinter);
    // Index 7 named no shown printer, so the list had no selection and its -1 is what OK stores
    // with the other-printer choice.
    QCOMPARE(settings.printerIndex, -1);
}

void PrtSelTest::everyShowingIsSizedForTheFactorInForce() {
    ReportDatabase data;
    reports::TPrintSelect select(nullptr, data.database);
    select.show();
    // This first showing is the base size; 1.5 must give 1.5 times it, and returning to 1.0 must
    // give it back, so a factor is applied to this size at each showing and never compounded.
    const QSize design = select.size();
    select.hide();
    data.database.program.screenFactor = 1.5;
    select.show();
    QCOMPARE(select.size(), design * 1.5);
    select.hide();
    data.database.program.screenFactor = 1.0;
    select.show();
    QCOMPARE(select.size(), design);
}

PNHOLD_GUI_TEST_MAIN(PrtSelTest)
#include "PrtSelTest.moc"
