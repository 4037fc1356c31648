// The report definition editor: new and changed definitions saved from the chooser, the rename
// question, deleting, the width switch with its questions, the line count and margin checks,
// the fonts window, and a file that changed or cannot be written.
#include "ChooserTestSupport.h"
#include "EditorTestSupport.h"
#include "ReportTestSupport.h"

#include "platform/forms/FontDialog.h"
#include "platform/forms/HelpViewer.h"
#include "reports/BuiltInReports.h"
#include "reports/MyRep1.h"
#include "reports/RepFonts.h"
#include "reports/UserRep1.h"
#include "reports/UserRepRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

using chooser_test::control;
using chooser_test::ReportDatabase;
using editor_test::MessageScript;
using editor_test::ModalScript;
using reports::TUserReport;

namespace {

// Index of the built-in Full Report definition, which the editor opens showing 120 characters and
// seven lines.
constexpr std::size_t FullReport = 4;

// Built-in names in their stored order: what a fresh report file lists, and the baseline that the
// list comparisons edit.
std::vector<std::string> builtInNames() {
    std::vector<std::string> names;
    for (const reports::ReportDefinition& definition : reports::builtInReports())
        names.push_back(definition.ReportName);
    return names;
}

// Types into a box and leaves it, as tabbing out of it would.
void typeAndLeave(QLineEdit* box, const QString& text) {
    // setText alone fires no focus-out, so the editor's leave handling, which checks and stores
    // the text, would never run. The tests rely on it, as with " 1" coming back as 1.
    box->setText(text);
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &leave);
}

QLineEdit* box(const QWidget& window, const char* name) {
    return control<QLineEdit>(window, name);
}

// Goes through QAbstractButton, so the same call presses push buttons, radio buttons and check
// boxes by object name.
void click(const QWidget& window, const char* name) {
    control<QAbstractButton>(window, name)->click();
}

// The editor on record index of the built-in set, shown without a modal loop.
struct ModifyEditor {
    // work is declared before editor, so it is read from the report file first and is already
    // filled when the editor is built on it. show rather than a modal run lets the test drive the
    // window directly.
    ModifyEditor(ReportDatabase& data, std::size_t index)
        : work(reports::readReport(data.programFolder(), index)),
          editor(nullptr, data.database, work, false, index) {
        editor.show();
    }
    reports::ReportDefinition work;
    TUserReport editor;
};

} // namespace

// Qt Test runs each private slot as a test, and a slot with a _data twin runs once for each row
// the twin adds.
class UserRep1Test : public QObject {
    Q_OBJECT

private slots:
    void newReportIsAppendedAndSelectedInTheChooser();
    void modifyOverwritesTheRowAndShowsTheRecord();
    void aChangedNameAsksWhetherToSaveAsNew_data();
    void aChangedNameAsksWhetherToSaveAsNew();
    void deleteRemovesTheFirstAndTheLastRecord();
    void theWidthRadiosAskRefitAndResetTheBodyFont();
    void aLineCountOutside0To12IsRefusedAndNeverStored();
    void marginsAreCheckedOnUpdateNamingTheMargin();
    void theNameAndGroupChecksEnableTheirControls();
    void anOverwriteOfAChangedFileAsksInstead();
    void aFileThatCannotBeOpenedIsReportedAndKept();
    void theFontsWindowSetsABlockThroughTheFontDialog();
    void theFontDialogOffers6To16PointsAndAColour();
    void helpOpensAtUserDefinedReports();
};

// Eight built-ins are in the file, so the new definition becomes row 8 of nine. The queued step
// runs inside the modal loop that the New click starts, and it must close the editor with Update
// or modal.done() fails. The name's surrounding spaces are trimmed before it is stored. Everything
// else must equal a fresh definition with only its name and first title set.
void UserRep1Test::newReportIsAppendedAndSelectedInTheChooser() {
    ReportDatabase data;
    MessageScript messages;
    reports::ReportDefinition work;
    reports::TMyReport chooser(nullptr, data.database, work);
    chooser.show();
    ModalScript modal;
    modal.then<TUserReport>([](TUserReport& editor) {
        QCOMPARE(editor.windowTitle(), QString("Report Definition"));
        QCOMPARE(box(editor, "ReportName")->text(), QString());
        QVERIFY(control<QRadioButton>(editor, "Chars90")->isChecked());
        QCOMPARE(box(editor, "TitleLineFont")->text(), QString("Courier New 10pt"));
        QCOMPARE(box(editor, "NumLines")->text(), QString("1"));
        QCOMPARE(box(editor, "LeftMargin")->text(), QString("0.50"));
        QVERIFY(!control<QPushButton>(editor, "DeleteButton")->isEnabled());
        QVERIFY(control<QCheckBox>(editor, "Level2Group")->isEnabled());
        box(editor, "ReportName")->setText("  Kitchen Things  ");
        box(editor, "Title1")->setText("Kitchen");
        click(editor, "UpdateButton");
    });
    click(chooser, "NewButton");
    QVERIFY(modal.done());
    QCOMPARE(messages.texts(), QStringList());

    auto* list = control<QListWidget>(chooser, "ReportBox");
    QCOMPARE(list->count(), 9);
    QCOMPARE(list->item(8)->text(), QString("Kitchen Things"));
    QCOMPARE(list->currentRow(), 8);
    reports::ReportDefinition expected = reports::newReportDefinition();
    expected.ReportName = "Kitchen Things";
    expected.Title1 = "Kitchen";
    QVERIFY(reports::readReport(data.programFolder(), 8) == expected);
}

// Row 4 is selected before Modify, so the editor opens on Full Report. Saving overwrites that
// record in place: the list keeps eight rows and its selection, the names are unchanged, and only
// the three edited fields differ from the built-in.
void UserRep1Test::modifyOverwritesTheRowAndShowsTheRecord() {
    ReportDatabase data;
    MessageScript messages;
    reports::ReportDefinition work;
    reports::TMyReport chooser(nullptr, data.database, work);
    chooser.show();
    auto* list = control<QListWidget>(chooser, "ReportBox");
    list->setCurrentRow(static_cast<int>(FullReport));
    ModalScript modal;
    modal.then<TUserReport>([](TUserReport& editor) {
        QCOMPARE(box(editor, "ReportName")->text(), QString("Full Report"));
        QVERIFY(control<QRadioButton>(editor, "Chars120")->isChecked());
        QCOMPARE(box(editor, "RepBodyDataFont")->text(), QString("Arial 8pt"));
        QCOMPARE(box(editor, "NumLines")->text(), QString("7"));
        // One-line options are off for a report of several lines.
        QVERIFY(!control<QCheckBox>(editor, "ColumnHeaders")->isEnabled());
        QVERIFY(!control<QCheckBox>(editor, "VertLines")->isEnabled());
        QVERIFY(control<QPushButton>(editor, "DeleteButton")->isEnabled());
        box(editor, "Title1")->setText("Household");
        control<QCheckBox>(editor, "PageNumbers")->setChecked(false);
        control<QCheckBox>(editor, "LandOrient")->setChecked(true);
        click(editor, "UpdateButton");
    });
    click(chooser, "ModifyButton");
    QVERIFY(modal.done());
    QCOMPARE(messages.texts(), QStringList());

    QCOMPARE(list->count(), 8);
    QCOMPARE(list->currentRow(), static_cast<int>(FullReport));
    reports::ReportDefinition expected = reports::builtInReports()[FullReport];
    expected.Title1 = "Household";
    expected.PageNumbers = false;
    expected.LandOrient = true;
    QVERIFY(reports::readReport(data.programFolder(), FullReport) == expected);
    QCOMPARE(reports::listReportNames(data.programFolder()), builtInNames());
}

// Yes appends Everything after the eight built-ins, No renames row 4 in place, and Cancel leaves
// the file untouched with the editor still open.
void UserRep1Test::aChangedNameAsksWhetherToSaveAsNew_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("stays");
    QStringList builtIns;
    for (const std::string& name : builtInNames())
        builtIns << QString::fromStdString(name);
    QStringList renamed = builtIns;
    renamed[FullReport] = "Everything";
    QTest::newRow("Yes saves as new")
        << int{forms::Yes} << (builtIns + QStringList{"Everything"}) << false;
    QTest::newRow("No overwrites") << int{forms::No} << renamed << false;
    QTest::newRow("Cancel returns") << int{forms::Cancel} << builtIns << true;
}

// The new name is only questioned on Update. After Yes the saved index is 8, the slot after the
// eight built-ins, and after No it is 4. After Cancel no index is checked, because the editor
// stays open.
void UserRep1Test::aChangedNameAsksWhetherToSaveAsNew() {
    QFETCH(int, answer);
    QFETCH(QStringList, names);
    QFETCH(bool, stays);
    ReportDatabase data;
    MessageScript messages;
    messages.answers = {answer};
    ModifyEditor open(data, FullReport);
    typeAndLeave(box(open.editor, "ReportName"), "Everything");
    click(open.editor, "UpdateButton");

    QCOMPARE(
        messages.texts(),
        QStringList({"Report Title has changed!  Do you wish to save this as a new report?   "
                     "(YES saves as new report.  NO overwrites old report.  CANCEL aborts.)"}));
    const forms::Message& question = messages.messages[0];
    QCOMPARE(question.title, QString("Warning"));
    QCOMPARE(question.buttons, forms::Yes | forms::No | forms::Cancel);
    QCOMPARE(question.icon, forms::MessageIcon::Error);
    QVERIFY(question.beep);
    QCOMPARE(open.editor.isVisible(), stays);
    QStringList listed;
    for (const std::string& name : reports::listReportNames(data.programFolder()))
        listed << QString::fromStdString(name);
    QCOMPARE(listed, names);
    if (!stays)
        QCOMPARE(*open.editor.savedIndex(), std::size_t(answer == forms::Yes ? 8 : FullReport));
}

// The three queued steps match the three Modify clicks in order. The first click is answered No,
// so nothing is deleted and its step leaves through Cancel. Deleting row 0 leaves seven rows and
// no selection. Row 6 is then the last row, and once it is gone, row 5, Location & Owner Report,
// is last.
void UserRep1Test::deleteRemovesTheFirstAndTheLastRecord() {
    ReportDatabase data;
    MessageScript messages;
    reports::ReportDefinition work;
    reports::TMyReport chooser(nullptr, data.database, work);
    chooser.show();
    auto* list = control<QListWidget>(chooser, "ReportBox");
    ModalScript modal;
    const auto deleteStep = [](TUserReport& editor) { click(editor, "DeleteButton"); };
    modal.then<TUserReport>([](TUserReport& editor) {
        click(editor, "DeleteButton"); // answered No: nothing happens
        QVERIFY(editor.isVisible());
        click(editor, "CancelButton");
    });
    modal.then<TUserReport>(deleteStep);
    modal.then<TUserReport>(deleteStep);

    // Each answer list is set before its click and feeds the delete confirmation, whose default
    // button is No.
    messages.answers = {forms::No};
    list->setCurrentRow(0);
    click(chooser, "ModifyButton");
    QCOMPARE(reports::listReportNames(data.programFolder()), builtInNames());
    QCOMPARE(list->currentRow(), 0);
    messages.answers = {forms::Yes};
    list->setCurrentRow(0);
    click(chooser, "ModifyButton");
    QCOMPARE(messages.messages.back().text,
             QString("Are you sure you want to delete this report?"));
    QCOMPARE(messages.messages.back().title, QString("Warning"));
    QCOMPARE(messages.messages.back().defaultButton, int{forms::No});
    QCOMPARE(messages.messages.back().icon, forms::MessageIcon::Question);
    std::vector<std::string> expected = builtInNames();
    expected.erase(expected.begin());
    QCOMPARE(reports::listReportNames(data.programFolder()), expected);
    QCOMPARE(list->count(), 7);
    QVERIFY(list->selectedItems().isEmpty());

    messages.answers = {forms::Yes};
    list->setCurrentRow(6);
    click(chooser, "ModifyButton");
    expected.pop_back();
    QCOMPARE(reports::listReportNames(data.programFolder()), expected);
    QCOMPARE(list->item(5)->text(), QString("Location & Owner Report"));
    QVERIFY(modal.done());
    QCOMPARE(modal.unexpected, 0);
}

void UserRep1Test::theWidthRadiosAskRefitAndResetTheBodyFont() {
    ReportDatabase data;
    MessageScript messages;
    ModifyEditor open(data, FullReport);
    TUserReport& editor = open.editor;

    // 120 to 150 asks nothing; line 1's new columns go to its first empty part.
    click(editor, "Chars150");
    QCOMPARE(open.work.ReportWidth, 150);
    QCOMPARE(reporttest::describe(open.work.BodyLines[0]),
             std::string("'Item:'5 F1 Item(1)40 'Location:'11 F1 Location(5)30 'Category:'11 F1 "
                         "Category(12)20 F30"));
    QCOMPARE(box(editor, "RepBodyDataFont")->text(), QString("Arial 6pt"));

    // No keeps the width and changes nothing.
    messages.answers = {forms::No};
    const reports::ReportDefinition before = open.work;
    click(editor, "Chars90");
    QVERIFY(control<QRadioButton>(editor, "Chars150")->isChecked());
    QVERIFY(open.work == before);

    messages.answers = {forms::Yes};
    click(editor, "Chars120");
    QCOMPARE(reporttest::describe(open.work.BodyLines[0]),
             std::string("'Item:'5 F1 Item(1)40 'Location:'11 F1 Location(5)30 'Category:'11 F1 "
                         "Category(12)20"));
    QCOMPARE(open.work.BodyFont.Size, 8);

    messages.answers = {forms::Yes};
    click(editor, "Chars90");
    QCOMPARE(reporttest::describe(open.work.BodyLines[0]),
             std::string("'Item:'5 F1 Item(1)40 'Location:'11 F1 Location(5)30 'Category:'2"));
    QCOMPARE(box(editor, "RepBodyDataFont")->text(), QString("Arial 10pt"));
    // Line 8 is beyond the count and keeps its columns.
    QVERIFY(open.work.BodyLines[7] == before.BodyLines[7]);

    // Five messages arrive in order: the 150 notice, the 90 question answered No, the 120
    // question, the 8 point notice, and the last 90 question.
    QCOMPARE(messages.texts(),
             QStringList(
                 {"The Report Body font size has been set to a 6 Point default size as a result "
                  "of switching to 150 characters per line.",
                  "Switching to 90 characters from 120 or 150 will truncate the current defined "
                  "lines.  In addition, the font size will be reset to a 10 point as a default.  "
                  "Are you sure you wish to do this?",
                  "Switching to 120 characters from 150 will truncate the current defined lines.  "
                  "In addition, the font size will be reset to a 8 point as a default.  Are you "
                  "sure you wish to do this?",
                  "The Report Body font size has been set to a 8 Point default size as.",
                  "Switching to 90 characters from 120 or 150 will truncate the current defined "
                  "lines.  In addition, the font size will be reset to a 10 point as a default.  "
                  "Are you sure you wish to do this?"}));
    const forms::Message& notice = messages.messages[0];
    QCOMPARE(notice.title, QString("Notice"));
    QCOMPARE(notice.icon, forms::MessageIcon::Warning);
    const forms::Message& question = messages.messages[1];
    QCOMPARE(question.title, QString("Warning"));
    QCOMPARE(question.buttons, forms::Yes | forms::No);
    QCOMPARE(question.defaultButton, int{forms::No});
    QCOMPARE(question.icon, forms::MessageIcon::Error);

    // Cancel writes nothing.
    click(editor, "CancelButton");
    QVERIFY(reports::readReport(data.programFolder(), FullReport) ==
            reports::builtInReports()[FullReport]);
}

// Record 0 starts with one line. Three lines disable the horizontal lines option, and one line
// enables it again, with the box trimming " 1" to 1. An entry of 15 stays in the box but never
// reaches the definition, which keeps 1. Exactly two refusals are recorded, and the file keeps the
// built-in record. 0 is within range, so Update then saves it and closes the editor.
void UserRep1Test::aLineCountOutside0To12IsRefusedAndNeverStored() {
    ReportDatabase data;
    MessageScript messages;
    ModifyEditor open(data, 0);
    TUserReport& editor = open.editor;
    auto* numLines = box(editor, "NumLines");

    typeAndLeave(numLines, "3");
    QCOMPARE(open.work.NumLines, 3);
    QVERIFY(!control<QCheckBox>(editor, "HorzLines")->isEnabled());
    typeAndLeave(numLines, " 1");
    QCOMPARE(numLines->text(), QString("1"));
    QVERIFY(control<QCheckBox>(editor, "HorzLines")->isEnabled());

    typeAndLeave(numLines, "15");
    QCOMPARE(numLines->text(), QString("15"));
    QCOMPARE(open.work.NumLines, 1);
    click(editor, "SpecifyButton");
    click(editor, "UpdateButton");
    const QString refusal = "Number of lines must be in range of 0 to 12.  Please correct.";
    QCOMPARE(messages.texts(), QStringList({refusal, refusal}));
    QCOMPARE(messages.messages[0].title, QString("Notice"));
    QCOMPARE(messages.messages[0].icon, forms::MessageIcon::Warning);
    QVERIFY(editor.isVisible());
    QCOMPARE(open.work.NumLines, 1);
    QVERIFY(reports::readReport(data.programFolder(), 0) == reports::builtInReports()[0]);

    typeAndLeave(numLines, "0");
    click(editor, "UpdateButton");
    QVERIFY(!editor.isVisible());
    QCOMPARE(reports::readReport(data.programFolder(), 0).NumLines, 0);
}

// A bottom margin of 3.5 lies beyond the 0 to 3 inch range and is refused under the title Error.
// With left 2.5 and right 3, the second message names the width a 90 character report needs, and
// only its tail is compared. Dropping the right margin to 0.25 lets Update save both margins and
// close.
void UserRep1Test::marginsAreCheckedOnUpdateNamingTheMargin() {
    ReportDatabase data;
    MessageScript messages;
    ModifyEditor open(data, 0);
    TUserReport& editor = open.editor;
    typeAndLeave(box(editor, "BottomMargin"), "3.5");
    click(editor, "UpdateButton");
    QCOMPARE(messages.texts(),
             QStringList({"The Bottom margin must be from 0 to 3 inches.  Please correct."}));
    QCOMPARE(messages.messages[0].title, QString("Error"));
    QVERIFY(editor.isVisible());

    typeAndLeave(box(editor, "BottomMargin"), "0.5");
    typeAndLeave(box(editor, "LeftMargin"), "2.5");
    typeAndLeave(box(editor, "RightMargin"), "3");
    click(editor, "UpdateButton");
    QCOMPARE(messages.messages.size(), std::size_t(2));
    QVERIFY(messages.messages[1].text.startsWith("The Left and Right margins leave "));
    // The built-in set prints in Arial, whose digits are narrower than a fixed-pitch face's.
    QCOMPARE(messages.messages[1].text.section(", but ", 1),
             QString("a report 90 characters wide needs 4.17 inches even at the smallest font "
                     "size.  Please correct."));
    QVERIFY(editor.isVisible());
    QVERIFY(reports::readReport(data.programFolder(), 0) == reports::builtInReports()[0]);

    typeAndLeave(box(editor, "RightMargin"), "0.25");
    click(editor, "UpdateButton");
    QVERIFY(!editor.isVisible());
    const reports::ReportDefinition saved = reports::readReport(data.programFolder(), 0);
    QCOMPARE(saved.LeftMargin, 2.5);
    QCOMPARE(saved.RightMargin, 0.25);
}

// A name that differs from the stored one disables Delete. The stored name with spaces around it
// enables Delete again, so the comparison trims. Level 2 is checked, then clicking Level 1
// unchecks it and disables Level 2, and neither level is saved.
void UserRep1Test::theNameAndGroupChecksEnableTheirControls() {
    ReportDatabase data;
    MessageScript messages;
    ModifyEditor open(data, FullReport);
    TUserReport& editor = open.editor;
    auto* deleteButton = control<QPushButton>(editor, "DeleteButton");
    typeAndLeave(box(editor, "ReportName"), "Full Report 2");
    QVERIFY(!deleteButton->isEnabled());
    typeAndLeave(box(editor, "ReportName"), " Full Report ");
    QVERIFY(deleteButton->isEnabled());

    auto* level1 = control<QCheckBox>(editor, "Level1Group");
    auto* level2 = control<QCheckBox>(editor, "Level2Group");
    level2->setChecked(true);
    level1->click();
    QVERIFY(!level2->isEnabled());
    click(editor, "UpdateButton");
    const reports::ReportDefinition saved = reports::readReport(data.programFolder(), FullReport);
    // A second level without the first is never stored.
    QVERIFY(!saved.Level1Group && !saved.Level2Group);
    QCOMPARE(messages.texts(), QStringList());
}

// Deleting record 0 behind the editor moves Warranty Report into slot 4, so Update finds a
// different name there and asks. No keeps the editor open, and Yes appends the definition at slot
// 7, after the seven that remain. The braces destroy that editor before the second part opens a
// new one on the appended copy.
void UserRep1Test::anOverwriteOfAChangedFileAsksInstead() {
    ReportDatabase data;
    MessageScript messages;
    {
        ModifyEditor open(data, FullReport);
        // Another run deletes the first definition meanwhile.
        reports::deleteReport(data.programFolder(), 0);
        messages.answers = {forms::No};
        click(open.editor, "UpdateButton");
        QCOMPARE(messages.texts(),
                 QStringList({"The report file has changed since this report was opened: "
                              "\"Warranty Report\" is now where \"Full Report\" was.  Do you wish "
                              "to save this as a new report?  (YES saves as new report.  NO "
                              "returns to the report without saving.)"}));
        QVERIFY(open.editor.isVisible());
        messages.answers = {forms::Yes};
        click(open.editor, "UpdateButton");
        QVERIFY(!open.editor.isVisible());
        QCOMPARE(*open.editor.savedIndex(), std::size_t(7));
    }
    std::vector<std::string> names = builtInNames();
    names.erase(names.begin());
    names.push_back("Full Report");
    QCOMPARE(reports::listReportNames(data.programFolder()), names);

    // A delete never removes another definition.
    ModifyEditor open(data, 7);
    // Deleting slot 6 moves Full Report there, so slot 7 no longer exists. The confirmation is
    // answered Yes, the second message reports that nothing was deleted, and seven names remain.
    reports::deleteReport(data.programFolder(), 6);
    messages.messages.clear();
    messages.answers = {forms::Yes};
    click(open.editor, "DeleteButton");
    QCOMPARE(messages.messages.size(), std::size_t(2));
    QCOMPARE(messages.messages[1].text,
             QString("The report \"Full Report\" is no longer in the report file.  Nothing has "
                     "been deleted."));
    QCOMPARE(reports::listReportNames(data.programFolder()).size(), std::size_t(7));
}

// Replacing the report file with a directory of the same path makes the save fail. One Error
// message names the path, the editor stays open, and the directory is left in place. Once the
// directory is removed, record 2, Medium Report, is no longer found, and answering Yes creates the
// file holding that one definition.
void UserRep1Test::aFileThatCannotBeOpenedIsReportedAndKept() {
    ReportDatabase data;
    MessageScript messages;
    ModifyEditor open(data, 2);
    const QString path = QString::fromStdString(reports::reportFilePath(data.programFolder()));
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path));
    click(open.editor, "UpdateButton");
    QCOMPARE(messages.messages.size(), std::size_t(1));
    QCOMPARE(messages.messages[0].title, QString("Error"));
    QVERIFY(messages.messages[0].text.contains(path));
    QVERIFY(open.editor.isVisible());
    QVERIFY(QFileInfo(path).isDir());

    // A missing file is created by a save, which then appends.
    QVERIFY(QDir().rmdir(path));
    messages.answers = {forms::Yes};
    click(open.editor, "UpdateButton");
    QCOMPARE(reports::listReportNames(data.programFolder()),
             std::vector<std::string>({"Medium Report"}));
    QCOMPARE(messages.messages[1].text, QString("The report \"Medium Report\" is no longer in the "
                                                "report file.  Do you wish to save this as a new "
                                                "report?  (YES saves as new report.  NO returns "
                                                "to the report without saving.)"));
}

// The handler stands in for the font dialog and records each request. It is cleared straight after
// the click, before any assertion can return early, because it holds a reference to the local
// requests vector. The request carries the 6 to 16 point range and the current Arial 10 point body
// font. The returned bold, underlined, red Times New Roman 12 point font is saved, with its colour
// stored as 255.
void UserRep1Test::theFontsWindowSetsABlockThroughTheFontDialog() {
    ReportDatabase data;
    MessageScript messages;
    std::vector<forms::FontChoiceRequest> requests;
    forms::setFontChoiceHandler([&requests](const forms::FontChoiceRequest& request) {
        requests.push_back(request);
        QFont font("Times New Roman");
        font.setPointSize(12);
        font.setBold(true);
        font.setUnderline(true);
        return std::optional(forms::FontChoice{font, QColor(255, 0, 0)});
    });
    ModifyEditor open(data, 0);
    ModalScript modal;
    modal.then<reports::TReportFonts>([](reports::TReportFonts& fonts) {
        QCOMPARE(fonts.windowTitle(), QString("Report Fonts"));
        QCOMPARE(box(fonts, "TitleFont")->text(), QString("Arial 10pt"));
        QCOMPARE(box(fonts, "FootnoteFont")->text(), QString("Arial 10pt"));
        click(fonts, "BodyFontButton");
        QCOMPARE(box(fonts, "BodyFont")->text(), QString("Times New Roman 12pt"));
        click(fonts, "OkButton");
    });
    click(open.editor, "SetFonts");
    forms::setFontChoiceHandler({});
    QVERIFY(modal.done());
    QCOMPARE(requests.size(), std::size_t(1));
    QCOMPARE(requests[0].smallestSize, 6);
    QCOMPARE(requests[0].largestSize, 16);
    QCOMPARE(requests[0].initial.family(), QString("Arial"));
    QCOMPARE(requests[0].initial.pointSize(), 10);
    QCOMPARE(box(open.editor, "RepBodyDataFont")->text(), QString("Times New Roman 12pt"));

    click(open.editor, "UpdateButton");
    const reports::FontBlock body = reports::readReport(data.programFolder(), 0).BodyFont;
    QCOMPARE(body.Name, std::string("Times New Roman"));
    QCOMPARE(body.Size, 12);
    QVERIFY(body.Bold && body.Underline && !body.Italic && !body.StrikeOut);
    QCOMPARE(body.Color, 255);
    QCOMPARE(messages.texts(), QStringList());
}

// The dialog is driven through its controls rather than through a handler. The initial 20 points
// lies above the 16 point limit, so the size box shows 16, and the list runs from 6 to 16. Family
// and italic come through unchanged, the checked strike-out is added, and Navy comes back as 0, 0,
// 128.
void UserRep1Test::theFontDialogOffers6To16PointsAndAColour() {
    QFont initial("Courier New");
    initial.setPointSize(20);
    initial.setItalic(true);
    ModalScript modal;
    QStringList sizes;
    modal.then<QDialog>([&sizes](QDialog& dialog) {
        auto* size = control<QComboBox>(dialog, "FontSize");
        for (int i = 0; i < size->count(); ++i)
            sizes << size->itemText(i);
        QCOMPARE(size->currentText(), QString("16"));
        size->setCurrentText("9");
        control<QComboBox>(dialog, "FontColor")->setCurrentText("Navy");
        control<QCheckBox>(dialog, "StrikeOut")->setChecked(true);
        dialog.accept();
    });
    const std::optional<forms::FontChoice> choice =
        forms::runFontChoiceDialog({initial, QColor(Qt::black), 6, 16, "Font", nullptr});
    QVERIFY(modal.done());
    QCOMPARE(sizes, QStringList({"6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"}));
    QVERIFY(choice.has_value());
    QCOMPARE(choice->font.family(), QString("Courier New"));
    QCOMPARE(choice->font.pointSize(), 9);
    QVERIFY(choice->font.italic() && !choice->font.bold() && choice->font.strikeOut());
    QCOMPARE(choice->color, QColor(0, 0, 128));
}

// The help handler records the file and the keyword. It is cleared right after the click because
// it captures the local list by reference. The help file is expected in the program folder of the
// test database.
void UserRep1Test::helpOpensAtUserDefinedReports() {
    ReportDatabase data;
    QStringList requests;
    forms::setHelpHandler(
        [&requests](const QString& path, const QString& keyword) { requests << path << keyword; });
    ModifyEditor open(data, 0);
    click(open.editor, "HelpButton");
    forms::setHelpHandler({});
    QCOMPARE(requests, QStringList({data.database.program.programFolder + "/PNHOLD.HLP",
                                    "User Defined Reports"}));
}

PNHOLD_GUI_TEST_MAIN(UserRep1Test)
#include "UserRep1Test.moc"
