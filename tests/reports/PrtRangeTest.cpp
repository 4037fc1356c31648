// The page range window: what it starts with, the ranges it takes and the ones it refuses with
// their messages, and Cancel.
#include "ChooserTestSupport.h"

#include "reports/PrtRange.h"

#include <QLineEdit>

using chooser_test::control;
using chooser_test::MessageRecorder;
using chooser_test::ReportDatabase;

// Each private slot runs as one QtTest case. rangesTakenAndRefused_data supplies the rows that
// rangesTakenAndRefused runs once each.
class PrtRangeTest : public QObject {
    Q_OBJECT

private slots:
    void startsOnTheWholeReport();
    void rangesTakenAndRefused_data();
    void rangesTakenAndRefused();
    void cancelChoosesNothing();
};

void PrtRangeTest::startsOnTheWholeReport() {
    ReportDatabase data;
    // 12 is the last page, so the window opens on 1 to 12.
    reports::TPrintRange range(nullptr, data.database, 12);
    range.show();
    QCOMPARE(range.windowTitle(), QString("Page Printing"));
    QCOMPARE(control<QLineEdit>(range, "StartPage")->text(), QString("1"));
    QCOMPARE(control<QLineEdit>(range, "EndPage")->text(), QString("12"));
    // Three characters are enough for any page number up to 999.
    QCOMPARE(control<QLineEdit>(range, "StartPage")->maxLength(), 3);
    QCOMPARE(control<QPushButton>(range, "PrintButton")->text(), QString("&Print"));
    QCOMPARE(control<QPushButton>(range, "CancelButton")->text(), QString("&Cancel"));
    QVERIFY(!range.chosen());
}

// first and last are checked only when the message is empty, and the 0 values in refused rows are
// never compared.
void PrtRangeTest::rangesTakenAndRefused_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message"); // empty: the range is taken
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    const QString badStart = "Invalid Starting Page specified. Please correct.";
    // Messages are compared exactly, so the two spaces in this text must match.
    const QString badEnd = "Invalid Ending Page specified.  Please correct.";
    QTest::newRow("the whole report") << "1"
                                      << "12"
                                      << "" << 1 << 12;
    QTest::newRow("one page") << "3"
                              << "3"
                              << "" << 3 << 3;
    QTest::newRow("blanks around") << " 4 "
                                   << " 6"
                                   << "" << 4 << 6;
    // Only the leading digits are read, which is why "x2" is refused below while "2a" is taken.
    QTest::newRow("letters after the digits") << "2a"
                                              << "5x"
                                              << "" << 2 << 5;
    QTest::newRow("the last page") << "12"
                                   << "12"
                                   << "" << 12 << 12;
    QTest::newRow("start 0") << "0"
                             << "5" << badStart << 0 << 0;
    QTest::newRow("start negative") << "-1"
                                    << "5" << badStart << 0 << 0;
    QTest::newRow("start empty") << ""
                                 << "5" << badStart << 0 << 0;
    QTest::newRow("start not a number") << "x2"
                                        << "5" << badStart << 0 << 0;
    // A start past the last page is refused even though the end matches it.
    QTest::newRow("start beyond the last") << "13"
                                           << "13" << badStart << 0 << 0;
    // When both pages are wrong, only the start message appears, so the start is checked first.
    QTest::newRow("start checked first") << "0"
                                         << "99" << badStart << 0 << 0;
    QTest::newRow("end before start") << "5"
                                      << "4" << badEnd << 0 << 0;
    QTest::newRow("end beyond the last") << "5"
                                         << "13" << badEnd << 0 << 0;
    QTest::newRow("end empty") << "5"
                               << "" << badEnd << 0 << 0;
}

void PrtRangeTest::rangesTakenAndRefused() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    QFETCH(int, first);
    QFETCH(int, last);
    ReportDatabase data;
    MessageRecorder messages;
    reports::TPrintRange range(nullptr, data.database, 12);
    range.show();
    // The window is made active so the refused field can take keyboard focus, which is checked at
    // the end.
    QApplication::setActiveWindow(&range);
    auto* startPage = control<QLineEdit>(range, "StartPage");
    auto* endPage = control<QLineEdit>(range, "EndPage");
    startPage->setText(start);
    endPage->setText(end);
    control<QPushButton>(range, "PrintButton")->click();
    if (message.isEmpty()) {
        QVERIFY(messages.messages.empty());
        QVERIFY(range.chosen());
        QVERIFY(!range.isVisible());
        QCOMPARE(range.result(), int(QDialog::Accepted));
        QCOMPARE(range.firstPage(), first);
        QCOMPARE(range.lastPage(), last);
        return;
    }
    // A refusal shows exactly one message titled "Error" and keeps the window open with nothing
    // chosen.
    QCOMPARE(messages.texts(), QStringList{message});
    QCOMPARE(messages.messages[0].title, QString("Error"));
    QVERIFY(range.isVisible());
    QVERIFY(!range.chosen());
    // Focus goes back to the field the message names.
    QCOMPARE(range.focusWidget(), message.contains("Starting") ? startPage : endPage);
}

void PrtRangeTest::cancelChoosesNothing() {
    ReportDatabase data;
    reports::TPrintRange range(nullptr, data.database, 12);
    range.show();
    control<QLineEdit>(range, "StartPage")->setText("2");
    // Cancel hides the window with nothing chosen, even after the start page was edited.
    control<QPushButton>(range, "CancelButton")->click();
    QVERIFY(!range.isVisible());
    QVERIFY(!range.chosen());
}

PNHOLD_GUI_TEST_MAIN(PrtRangeTest)
#include "PrtRangeTest.moc"
