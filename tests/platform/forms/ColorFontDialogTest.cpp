// The colour and font dialog seams: the real dialogs start from the request and give back the
// choice or nothing on Cancel; an installed handler answers instead of them.

#include "platform/forms/ColorDialog.h"
#include "platform/forms/FontDialog.h"
#include "support/GuiTestMain.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace {

// Runs act on the modal dialog of type Dialog that the next modal loop opens; a dialog act
// leaves open is rejected, so a failing test does not hang.
template <typename Dialog, typename Act> void whenModalOpens(Act act) {
    // Deferred with a zero-delay timer, so it runs inside the modal loop that the call under test
    // starts. qWaitFor keeps events flowing until the dialog is the active modal widget, or gives
    // up after 5 seconds.
    QTimer::singleShot(0, [act] {
        const auto modal = [] { return qobject_cast<Dialog*>(QApplication::activeModalWidget()); };
        if (!QTest::qWaitFor([&] { return modal() != nullptr; }, 5000))
            return;
        // Held through QPointer, which becomes null if act's closing of the dialog deletes it, so
        // the check below never touches a freed dialog.
        QPointer<Dialog> dialog = modal();
        act(*dialog);
        if (dialog != nullptr && dialog->isVisible())
            dialog->reject();
    });
}

} // namespace

// Qt Test runs each private slot as one test.
class ColorFontDialogTest : public QObject {
    Q_OBJECT

private slots:
    void colourDialogGivesTheChoiceOrNothing();
    void fontDialogGivesTheChoiceOrNothing();
    void installedHandlersAnswerInstead();
};

void ColorFontDialogTest::colourDialogGivesTheChoiceOrNothing() {
    QString title;
    whenModalOpens<QColorDialog>([&](QColorDialog& dialog) {
        title = dialog.windowTitle();
        dialog.setCurrentColor(QColor(10, 20, 30));
        dialog.accept();
    });
    // No handler is installed, so the real dialog opens. Accepting returns the colour set on it,
    // and its title comes from the request's second member.
    QCOMPARE(forms::runColorDialog({QColor(255, 0, 0), "Pick", nullptr}), QColor(10, 20, 30));
    QCOMPARE(title, QString("Pick"));

    QColor initial;
    whenModalOpens<QColorDialog>([&](QColorDialog& dialog) {
        initial = dialog.currentColor();
        dialog.reject();
    });
    // Rejecting gives no colour, and the dialog was shown starting from the request's initial
    // colour.
    QCOMPARE(forms::runColorDialog({QColor(0, 0, 255), {}, nullptr}), std::nullopt);
    QCOMPARE(initial, QColor(0, 0, 255));
}

void ColorFontDialogTest::fontDialogGivesTheChoiceOrNothing() {
    QFont initial("DejaVu Sans", 11);
    initial.setBold(true);
    QFont shown;
    whenModalOpens<QFontDialog>([&](QFontDialog& dialog) {
        shown = dialog.currentFont();
        dialog.accept();
    });
    // The font's family, point size and bold setting from the request all come back on accept.
    const std::optional<QFont> chosen = forms::runFontDialog({initial, {}, nullptr});
    QVERIFY(chosen.has_value());
    QCOMPARE(shown.family(), QString("DejaVu Sans"));
    QCOMPARE(chosen->family(), QString("DejaVu Sans"));
    QCOMPARE(chosen->pointSize(), 11);
    QVERIFY(chosen->bold());

    whenModalOpens<QFontDialog>([](QFontDialog& dialog) { dialog.reject(); });
    QCOMPARE(forms::runFontDialog({initial, {}, nullptr}), std::nullopt);
}

void ColorFontDialogTest::installedHandlersAnswerInstead() {
    QColor asked;
    // An installed handler is called with the request in place of the dialog, and its answer is
    // returned as is.
    forms::setColorDialogHandler([&](const forms::ColorDialogRequest& request) {
        asked = request.initial;
        return std::optional<QColor>(Qt::green);
    });
    QCOMPARE(forms::runColorDialog({Qt::red, {}, nullptr}), QColor(Qt::green));
    QCOMPARE(asked, QColor(Qt::red));
    // An empty handler brings back the real dialog, so later tests are not answered by this
    // lambda.
    forms::setColorDialogHandler({});

    forms::setFontDialogHandler(
        [](const forms::FontDialogRequest&) { return std::optional<QFont>(); });
    QCOMPARE(forms::runFontDialog({QFont("Arial"), {}, nullptr}), std::nullopt);
    forms::setFontDialogHandler({});
}

PNHOLD_GUI_TEST_MAIN(ColorFontDialogTest)
#include "ColorFontDialogTest.moc"
