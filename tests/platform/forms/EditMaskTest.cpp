// The design's edit masks in Qt's terms, and the text a masked box gives back.

#include "platform/forms/EditMask.h"

#include "support/GuiTestMain.h"

#include <QTest>

class EditMaskTest : public QObject {
    Q_OBJECT

private slots:
    void translation_data();
    void translation();
    void dateBoxTexts();
    void literalsLeftOutOfTheTextWhenTheMaskSaysSo();
};

// Each row gives a design mask, a date separator, the expected Qt input mask and whether literals
// stay in the text: design 9 becomes Qt 0, design 0 becomes Qt 9, and each / takes the separator.
void EditMaskTest::translation_data() {
    QTest::addColumn<QString>("design");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("qt");
    QTest::addColumn<bool>("keep");

    QTest::newRow("date box, optional digits")
        << "!99/99/9999;1;_" << QChar('/') << "00/00/0000;_" << true;
    QTest::newRow("date box under the dot")
        << "!99/99/9999;1;_" << QChar('.') << "00.00.0000;_" << true;
    QTest::newRow("required year") << "99/99/0000;1" << QChar('-') << "00-00-9999;_" << true;
    QTest::newRow("any characters after a literal")
        << "= ccccccccc;1" << QChar('/') << "= xxxxxxxxx;_" << true;
    // Only A and N are escaped in the design; the output escapes D as well, since Qt reads D as a
    // place.
    QTest::newRow("escaped literals that Qt reads as places")
        << "\\> 99/99/0000 \\A\\ND \\< 99/99/0000;1" << QChar('/')
        << "\\> 00/00/9999 \\A\\N\\D \\< 00/00/9999;_" << true;
    // The ;0 part turns keepLiterals off, and the third part, *, becomes Qt's blank character.
    QTest::newRow("letters, letters or digits, anything")
        << "LlAaCc#;0;*" << QChar('/') << "AaNnXx#;*" << false;
    QTest::newRow("case switches and a space") << ">L<l<>c_:" << QChar('/') << ">A<a!x :;_" << true;
}

void EditMaskTest::translation() {
    QFETCH(QString, design);
    QFETCH(QChar, separator);
    QFETCH(QString, qt);
    QFETCH(bool, keep);
    const forms::EditMask mask = forms::translateEditMask(design, separator);
    QCOMPARE(mask.inputMask, qt);
    QCOMPARE(mask.keepLiterals, keep);
}

void EditMaskTest::dateBoxTexts() {
    forms::MaskEdit box;
    // An empty box shows spaces in its places rather than the _ blank, and the design's / appears
    // as the given -.
    box.setEditMask("!99/99/9999;1;_", u'-');
    QCOMPARE(box.maskedText(), QString("  -  -    "));

    QTest::keyClicks(&box, "12311997");
    QCOMPARE(box.maskedText(), QString("12-31-1997"));

    // A short date fills the places from the left of each part.
    box.setText("5-1-90");
    QCOMPARE(box.maskedText(), QString("5 -1 -90  "));

    // A letter has no place in a date.
    box.clear();
    QTest::keyClicks(&box, "a1");
    QCOMPARE(box.maskedText(), QString("1 -  -    "));
}

void EditMaskTest::literalsLeftOutOfTheTextWhenTheMaskSaysSo() {
    forms::MaskEdit box;
    box.setEditMask("99/99;0", u'/');
    // With ;0 the / is left out, so three digits give 123 and one space for the empty place.
    QTest::keyClicks(&box, "123");
    QCOMPARE(box.maskedText(), QString("123 "));
}

PNHOLD_GUI_TEST_MAIN(EditMaskTest)
#include "EditMaskTest.moc"
