// The tip of the day window: its texts, "&Next Tip" going round, and "Show Tips" stored from the
// check box however the window closes.

#include "ui/Tips.h"
#include "model/OpenDatabase.h"
#include "support/GuiTestMain.h"
#include "ui/TipTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// Finds a child by object name and type, and stops the whole run with qFatal if there is none, so
// the callers can use the pointer without checking it.
template <class T> T* control(const QObject& window, const char* name) {
    T* found = window.findChild<T*>(name);
    if (found == nullptr)
        qFatal("The window has no control named %s", name);
    return found;
}

} // namespace

class TipsTest : public QObject {
    Q_OBJECT

private slots:
    void showsARandomTipWithItsTexts();
    void twentyFourNextTipsComeBackToTheFirst();
    void checkBoxFollowsShowTips_data();
    void checkBoxFollowsShowTips();
    void everyCloseStoresTheCheckBox_data();
    void everyCloseStoresTheCheckBox();
};

void TipsTest::showsARandomTipWithItsTexts() {
    model::OpenDatabase database;
    // The window is given the database, whose settings it reads when it opens and writes to when
    // it closes.
    ui::TTipOfDay window(nullptr, database);
    window.show();
    QCOMPARE(window.windowTitle(), QString("Tip of the Day"));
    QCOMPARE(control<QLabel>(window, "HeadingLabel")->text(), QString("Did you know?"));
    QCOMPARE(control<QPushButton>(window, "CloseButton")->text(), QString("&Close"));
    QCOMPARE(control<QPushButton>(window, "NextTipButton")->text(), QString("&Next Tip"));
    QCOMPARE(control<QCheckBox>(window, "ShowTips")->text(), QString("&Show Tips at Startup"));
    // The picture is checked by its size only.
    QCOMPARE(control<QLabel>(window, "TipImage")->pixmap().size(), QSize(38, 41));
    // The starting tip is random, so the test checks only that its number is in range and that the
    // label shows that tip's text.
    QVERIFY(window.tipNumber() >= 1 && window.tipNumber() <= ui::TipCount);
    QCOMPARE(control<QLabel>(window, "TipComment")->text(),
             QString::fromUtf8(ui::tipText(window.tipNumber())));
}

void TipsTest::twentyFourNextTipsComeBackToTheFirst() {
    model::OpenDatabase database;
    ui::TTipOfDay window(nullptr, database);
    window.show();
    auto* comment = control<QLabel>(window, "TipComment");
    const QString first = comment->text();
    QStringList seen;
    // Each text is recorded before its click, so seen holds the starting tip and the next
    // TipCount-1 tips; TipCount unique entries after removeDuplicates means no tip came twice on
    // the way round.
    for (int i = 0; i < ui::TipCount; ++i) {
        seen << comment->text();
        QTest::mouseClick(control<QPushButton>(window, "NextTipButton"), Qt::LeftButton);
    }
    QCOMPARE(comment->text(), first);
    seen.removeDuplicates();
    QCOMPARE(seen.size(), ui::TipCount);
}

void TipsTest::checkBoxFollowsShowTips_data() {
    QTest::addColumn<bool>("showTips");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TipsTest::checkBoxFollowsShowTips() {
    QFETCH(bool, showTips);
    model::OpenDatabase database;
    // The setting is written before the window is built, and the check box must show it as soon as
    // the window is open.
    database.settings.showTips = showTips;
    ui::TTipOfDay window(nullptr, database);
    window.show();
    QCOMPARE(control<QCheckBox>(window, "ShowTips")->isChecked(), showTips);
}

void TipsTest::everyCloseStoresTheCheckBox_data() {
    QTest::addColumn<bool>("showTips");
    QTest::addColumn<QString>("how");
    // Each row is named for the check box after the click: a stored true becomes "switched off".
    for (bool showTips : {true, false}) {
        const char* state = showTips ? "switched off" : "switched on";
        QTest::addRow("%s, Close", state) << showTips << "close button";
        QTest::addRow("%s, Escape", state) << showTips << "escape";
        QTest::addRow("%s, window closed", state) << showTips << "window";
    }
}

void TipsTest::everyCloseStoresTheCheckBox() {
    QFETCH(bool, showTips);
    QFETCH(QString, how);
    model::OpenDatabase database;
    database.settings.showTips = showTips;
    ui::TTipOfDay window(nullptr, database);
    window.show();
    // The click flips the check box to the opposite of showTips.
    control<QCheckBox>(window, "ShowTips")->click();
    QCOMPARE(database.settings.showTips, showTips); // stored only on close
    // Each of the three ways of closing must hide the window and store the flipped value.
    if (how == "close button")
        control<QPushButton>(window, "CloseButton")->click();
    else if (how == "escape")
        QTest::keyClick(&window, Qt::Key_Escape);
    else
        window.close();
    QVERIFY(!window.isVisible());
    QCOMPARE(database.settings.showTips, !showTips);
}

PNHOLD_GUI_TEST_MAIN(TipsTest)
#include "TipsTest.moc"
