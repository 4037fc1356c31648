// The insurance details: shown from the settings and kept however the window closes.
#include "ChooserTestSupport.h"

#include "reports/Insur.h"

#include <QCheckBox>
#include <QLineEdit>

using chooser_test::control;
using chooser_test::ReportDatabase;

// Each slot builds its own ReportDatabase, so stored settings never carry from one test to the
// next.
class InsurTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheStoredDetails();
    void everyWayOfClosingKeepsWhatItShows();
};

// Only printPolicyNumber is set among the print flags, so the checks on the three boxes show each
// one follows its own setting.
void InsurTest::showsTheStoredDetails() {
    ReportDatabase data;
    model::Settings& settings = data.database.settings;
    settings.insuranceCompany = "Acme Mutual";
    settings.policyNumber = "HX-42";
    settings.yourName = "Pat Doe";
    settings.printPolicyNumber = true;
    reports::TMyInsurance insurance(nullptr, data.database);
    QCOMPARE(insurance.windowTitle(), QString("Insurance Information"));
    insurance.show();
    QCOMPARE(control<QLineEdit>(insurance, "InsCo")->text(), QString("Acme Mutual"));
    QCOMPARE(control<QLineEdit>(insurance, "PolNum")->text(), QString("HX-42"));
    QCOMPARE(control<QLineEdit>(insurance, "YourName")->text(), QString("Pat Doe"));
    QVERIFY(!control<QCheckBox>(insurance, "PrintInsCo")->isChecked());
    QVERIFY(control<QCheckBox>(insurance, "PrintPolNum")->isChecked());
    QVERIFY(!control<QCheckBox>(insurance, "PrintStatement")->isChecked());
    QCOMPARE(control<QCheckBox>(insurance, "PrintStatement")->text(),
             QString("Print Insurance Inventory Statement"));
}

// Each way of closing gets a fresh database and window, so settings stored by one pass cannot
// satisfy the checks of a later one.
void InsurTest::everyWayOfClosingKeepsWhatItShows() {
    const std::vector<std::pair<const char*, std::function<void(reports::TMyInsurance&)>>>
        closings = {
            {"Ok",
             [](reports::TMyInsurance& window) {
                 control<QPushButton>(window, "Button1")->click();
             }},
            {"close box", [](reports::TMyInsurance& window) { window.close(); }},
            {"Escape",
             [](reports::TMyInsurance& window) { QTest::keyClick(&window, Qt::Key_Escape); }},
        };
    for (const auto& [how, close] : closings) {
        ReportDatabase data;
        reports::TMyInsurance insurance(nullptr, data.database);
        insurance.show();
        // 45 and 25 characters are typed, and the checks below expect 40 and 20 to be kept, the
        // lengths of these two boxes.
        QTest::keyClicks(control<QLineEdit>(insurance, "InsCo"), QString(45, u'I'));
        QTest::keyClicks(control<QLineEdit>(insurance, "PolNum"), QString(25, u'P'));
        // Typed text past a box's length is refused as it is typed, character by character.
        control<QLineEdit>(insurance, "YourName")
            ->insert(QString::fromUtf8("Zoë ") + QString(35, u'N'));
        // The two boxes are checked here while PrintPolNum is left as shown, so the settings must
        // follow exactly what the window shows.
        control<QCheckBox>(insurance, "PrintInsCo")->setChecked(true);
        control<QCheckBox>(insurance, "PrintStatement")->setChecked(true);
        close(insurance);
        QVERIFY2(!insurance.isVisible(), how);
        const model::Settings& settings = data.database.settings;
        QCOMPARE(settings.insuranceCompany, std::string(40, 'I'));
        QCOMPARE(settings.policyNumber, std::string(20, 'P'));
        // "Zoë " plus 35 N's is 39 characters and 30 are kept: 4 + 26. The limit counts
        // characters, not UTF-8 bytes, since ë takes two bytes.
        QCOMPARE(QString::fromStdString(settings.yourName),
                 QString::fromUtf8("Zoë ") + QString(26, u'N'));
        QVERIFY2(settings.printInsuranceCompany && settings.printStatement, how);
        // PrintPolNum was never touched, and the stored flag is expected to stay unset after every
        // kind of close.
        QVERIFY2(!settings.printPolicyNumber, how);
    }
}

// Runs the slots of InsurTest as a Qt Test program with a GUI application.
PNHOLD_GUI_TEST_MAIN(InsurTest)
#include "InsurTest.moc"
