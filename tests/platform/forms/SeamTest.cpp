/*
 * Checks the three seams between the forms code and Qt: message boxes, file dialogs and the help
 * viewer. Each seam has a replaceable handler. When a handler is set, calls reach a test lambda
 * that records them; when it is cleared, the real QMessageBox, QFileDialog or help window opens
 * and whenModalOpens drives it from inside the modal loop. The pure helpers qtNameFilters,
 * withDefaultExtension and findHelpAnchor are checked through data rows. cleanup clears every
 * handler, the recorded messages and any help window, so each test starts with none of them.
 */
#include "platform/forms/FileDialog.h"
#include "platform/forms/HelpViewer.h"
#include "platform/forms/MessageBox.h"
#include "support/GuiTestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <vector>

namespace {

// Every field a message handler is given, kept so that a test can compare whole messages.
struct Recorded {
    QString text;
    QString title;
    int buttons;
    forms::MessageIcon icon;
    int defaultButton;
    bool beep;
};

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failing check here returns from this helper only; the caller runs on with the failure
    // already recorded.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Runs check on the modal window of type Window that the next modal loop opens; a test that
// fails to close it does not hang, since the window is rejected afterwards.
template <typename Window, typename Check> void whenModalOpens(Check check) {
    // The zero timer fires once control is back in an event loop, which is the modal loop the
    // caller is about to start; before then no window exists to check.
    QTimer::singleShot(0, [check] {
        const auto modal = [] { return qobject_cast<Window*>(QApplication::activeModalWidget()); };
        // Waits up to 5000 ms for an active modal widget of the wanted type; if none shows up,
        // check is never called.
        if (!QTest::qWaitFor([&] { return modal() != nullptr; }, 5000))
            return;
        // QPointer turns null if a click in check closes and deletes the window, so the reject
        // below touches only a live window that is still visible.
        QPointer<Window> window = modal();
        check(window.data());
        if (window != nullptr && window->isVisible())
            window->reject();
    });
}

// Finds the visible top-level window named HelpWindow and returns its HelpText browser, or null
// when no help window is open.
QTextBrowser* openHelpText() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "HelpWindow" && widget->isVisible())
            return widget->findChild<QTextBrowser*>("HelpText");
    }
    return nullptr;
}

// The text of the block that holds the browser's cursor.
QString textAtCursor(QTextBrowser* browser) {
    return browser->textCursor().block().text();
}

} // namespace

class SeamTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void helpersSendExactMessages();
    void helpersReadTheAnswer_data();
    void helpersReadTheAnswer();
    void realBoxShowsTheMessageAndReturnsTheButton();
    void realBoxClosedWithoutAButtonGivesTheCautiousAnswer();

    void filtersBecomeQtNameFilters_data();
    void filtersBecomeQtNameFilters();
    void defaultExtension_data();
    void defaultExtension();
    void handlerAnswersGetTheDefaultExtension();
    void realDialogMatchesPatternsWithoutCaseAndAddsTheExtension();
    void realDialogRefusesAMissingFolderWhenAsked();

    void helpHandlerReceivesPathAndKeyword();
    void findHelpAnchor_data();
    void findHelpAnchor();
    void viewerOpensAtTheKeywordOrTheContents();
    void viewerReportsAMissingFile();

private:
    // One folder for the whole class, made with the test object and checked in initTestCase.
    QTemporaryDir home_;
    std::vector<Recorded> messages_;
    void recordMessages(int answer);
};

void SeamTest::initTestCase() {
    QVERIFY(home_.isValid());
    qputenv("PNHOLD_HOME", home_.filePath("home").toUtf8());
    qputenv("XDG_CONFIG_HOME", home_.filePath("config").toUtf8());
    QDir().mkpath(home_.filePath("home"));
    QDir().mkpath(home_.filePath("config"));
}

void SeamTest::cleanup() {
    forms::setMessageHandler({});
    forms::setFileDialogHandler({});
    forms::setHelpHandler({});
    messages_.clear();
    // Help windows are closed so that openHelpText in a later test cannot find one left by an
    // earlier test.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "HelpWindow")
            widget->close();
    }
}

void SeamTest::recordMessages(int answer) {
    // Every message from here on is recorded and answered with the fixed answer, so no dialog
    // opens.
    forms::setMessageHandler([this, answer](const forms::Message& m) {
        messages_.push_back({m.text, m.title, m.buttons, m.icon, m.defaultButton, m.beep});
        return answer;
    });
}

// showError and showNotice offer Ok only, while askYesNo and askWarning offer Yes and No with Yes
// as default; only askWarning titles itself Warning and beeps.
void SeamTest::helpersSendExactMessages() {
    recordMessages(forms::Yes);
    forms::showError(nullptr, "Invalid cost specified.  Please correct.");
    forms::showNotice(nullptr, "Export complete.", "Finished");
    forms::askYesNo(nullptr, "Delete record?", "Confirm");
    forms::askWarning(nullptr, "All changes will be lost.  Continue?");
    QCOMPARE(messages_.size(), std::size_t(4));

    using forms::MessageIcon;
    const Recorded expected[] = {
        {"Invalid cost specified.  Please correct.", "Error", forms::Ok, MessageIcon::Error,
         forms::Ok, false},
        {"Export complete.", "Finished", forms::Ok, MessageIcon::Information, forms::Ok, false},
        {"Delete record?", "Confirm", forms::Yes | forms::No, MessageIcon::Question, forms::Yes,
         false},
        {"All changes will be lost.  Continue?", "Warning", forms::Yes | forms::No,
         MessageIcon::Warning, forms::Yes, true},
    };
    for (std::size_t i = 0; i < messages_.size(); ++i) {
        const Recorded& got = messages_[i];
        QCOMPARE(got.text, expected[i].text);
        QCOMPARE(got.title, expected[i].title);
        QCOMPARE(got.buttons, expected[i].buttons);
        QVERIFY(got.icon == expected[i].icon);
        QCOMPARE(got.defaultButton, expected[i].defaultButton);
        QCOMPARE(got.beep, expected[i].beep);
    }
}

// Only a Yes answer makes the helpers return true; No and Cancel both read as false.
void SeamTest::helpersReadTheAnswer_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << int(forms::Yes) << true;
    QTest::newRow("No") << int(forms::No) << false;
    QTest::newRow("Cancel") << int(forms::Cancel) << false;
}

void SeamTest::helpersReadTheAnswer() {
    QFETCH(int, answer);
    QFETCH(bool, yes);
    recordMessages(answer);
    QCOMPARE(forms::askYesNo(nullptr, "Continue?", "Confirm"), yes);
    QCOMPARE(forms::askWarning(nullptr, "Continue?"), yes);
}

// With no handler set, showMessage opens a real QMessageBox; the callback reads its fields first
// and then clicks No, which comes back as forms::No.
void SeamTest::realBoxShowsTheMessageAndReturnsTheButton() {
    QString text, title;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QPushButton* defaultButton = nullptr;
    bool defaultIsYes = false;
    whenModalOpens<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        title = box->windowTitle();
        buttons = box->standardButtons();
        icon = box->icon();
        defaultButton = box->defaultButton();
        // The default button is compared by pointer with the box's own Yes button.
        defaultIsYes = defaultButton == box->button(QMessageBox::Yes);
        box->button(QMessageBox::No)->click();
    });
    const int answer = forms::showMessage({"Replace the file?", "Confirm", forms::Yes | forms::No,
                                           forms::MessageIcon::Question, forms::Yes});
    QCOMPARE(answer, int(forms::No));
    QCOMPARE(text, QString("Replace the file?"));
    QCOMPARE(title, QString("Confirm"));
    QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(icon, QMessageBox::Question);
    QVERIFY(defaultIsYes);
}

// Escape closes the box without a button: the answer is No for Yes and No, Cancel when Cancel is
// offered, and Ok when Ok is the only button.
void SeamTest::realBoxClosedWithoutAButtonGivesTheCautiousAnswer() {
    const struct {
        int buttons;
        int expected;
    } cases[] = {
        {forms::Yes | forms::No, forms::No},
        {forms::Yes | forms::No | forms::Cancel, forms::Cancel},
        {forms::Ok, forms::Ok},
    };
    for (const auto& c : cases) {
        whenModalOpens<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        // The message is built from three fields only, so its icon and default button keep their
        // default values.
        QCOMPARE(forms::showMessage({"Go on?", "Confirm", c.buttons}), c.expected);
    }
}

// The design filter is description|patterns pairs joined by |, with the patterns split by ;. A
// description that already ends in its patterns stays as it is; otherwise the patterns are
// appended in parentheses, as in Text files (*.txt *.csv). A description with no pattern after it
// gives no filter.
void SeamTest::filtersBecomeQtNameFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("database") << "Database Files (*.DBF)|*.DBF"
                              << QStringList{"Database Files (*.DBF)"};
    QTest::newRow("patterns not shown")
        << "Text files|*.txt;*.csv" << QStringList{"Text files (*.txt *.csv)"};
    QTest::newRow("shown patterns differ")
        << "All Files (*.*)|*" << QStringList{"All Files (*.*) (*)"};
    QTest::newRow("two pairs") << "DBase  (*.DBF)|*.DBF|Text (*.TXT)|*.TXT"
                               << QStringList{"DBase  (*.DBF)", "Text (*.TXT)"};
    QTest::newRow("description missing") << "|*.URP" << QStringList{"(*.URP)"};
    QTest::newRow("pattern missing") << "Lonely description" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void SeamTest::filtersBecomeQtNameFilters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(forms::qtNameFilters(filter), expected);
}

// The extension is added only when the file name has none: .dbf in any case counts as present,
// another extension is kept, a dot in a folder name does not count, and an empty extension or path
// changes nothing.
void SeamTest::defaultExtension_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("expected");
    QTest::newRow("added") << "/data/house"
                           << "DBF"
                           << "/data/house.DBF";
    QTest::newRow("typed in any case") << "/data/house.dbf"
                                       << "DBF"
                                       << "/data/house.dbf";
    QTest::newRow("another extension kept") << "/data/house.txt"
                                            << "DBF"
                                            << "/data/house.txt";
    QTest::newRow("dot in the folder only") << "/data.old/house"
                                            << "DBF"
                                            << "/data.old/house.DBF";
    QTest::newRow("no extension wanted") << "/data/house"
                                         << ""
                                         << "/data/house";
    QTest::newRow("empty path") << ""
                                << "DBF"
                                << "";
}

void SeamTest::defaultExtension() {
    QFETCH(QString, path);
    QFETCH(QString, extension);
    QFETCH(QString, expected);
    QCOMPARE(forms::withDefaultExtension(path, extension), expected);
}

// The handler sees the request unchanged, and its answer still gets the default extension:
// /data/newdb comes back as /data/newdb.DBF.
void SeamTest::handlerAnswersGetTheDefaultExtension() {
    std::vector<forms::FileDialogRequest> requests;
    std::optional<QString> answer = QString("/data/newdb");
    forms::setFileDialogHandler([&](const forms::FileDialogRequest& request) {
        requests.push_back(request);
        return answer;
    });
    forms::FileDialogRequest request;
    request.kind = forms::FileDialogRequest::Kind::Save;
    request.title = "New Database File";
    request.filter = "Database Files (*.DBF)|*.DBF";
    request.defaultExtension = "DBF";
    request.overwritePrompt = true;
    QCOMPARE(forms::runFileDialog(request), std::optional<QString>("/data/newdb.DBF"));
    QCOMPARE(requests.size(), std::size_t(1));
    QCOMPARE(requests[0].title, QString("New Database File"));
    QCOMPARE(requests[0].filter, QString("Database Files (*.DBF)|*.DBF"));
    QVERIFY(requests[0].kind == forms::FileDialogRequest::Kind::Save);
    QVERIFY(requests[0].overwritePrompt);

    // A nullopt answer comes back as nullopt, with no extension added.
    answer = std::nullopt;
    QVERIFY(!forms::runFileDialog(request).has_value());
}

// The folder holds two DBF files that differ in case and one text file, so the listing shows
// whether *.DBF matches without regard to case.
void SeamTest::realDialogMatchesPatternsWithoutCaseAndAddsTheExtension() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writeFile(folder.filePath("lower.dbf"), "x");
    writeFile(folder.filePath("UPPER.DBF"), "x");
    writeFile(folder.filePath("notes.txt"), "x");

    QStringList filters;
    QStringList listed;
    whenModalOpens<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        // listView and fileNameEdit are object names of widgets inside Qt's own dialog; each
        // lookup is null-checked, so a missing widget fails the comparisons below instead of
        // crashing.
        auto* list = dialog->findChild<QListView*>("listView");
        // The listing fills in after the dialog opens, so the test waits for both rows before
        // reading them.
        if (list != nullptr) {
            (void)QTest::qWaitFor(
                [list] { return list->model()->rowCount(list->rootIndex()) >= 2; }, 5000);
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
                listed << list->model()->index(row, 0, list->rootIndex()).data().toString();
        }
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
            QTest::keyClicks(name, "household"); // typed without an extension
        static_cast<QDialog*>(dialog)->accept();
    });
    forms::FileDialogRequest request;
    request.kind = forms::FileDialogRequest::Kind::Save;
    request.title = "New Database File";
    request.filter = "Database Files (*.DBF)|*.DBF";
    request.defaultExtension = "DBF";
    request.initialPath = folder.path();
    const std::optional<QString> chosen = forms::runFileDialog(request);
    QCOMPARE(filters, QStringList{"Database Files (*.DBF)"});
    // Sorted by code unit, upper-case U comes before lower-case l, so UPPER.DBF is first.
    listed.sort();
    QCOMPARE(listed, (QStringList{"UPPER.DBF", "lower.dbf"}));
    QVERIFY(chosen.has_value());
    // household was typed without an extension and comes back as household.DBF in the chosen
    // folder.
    QCOMPARE(QFileInfo(*chosen).fileName(), QString("household.DBF"));
    QCOMPARE(QFileInfo(*chosen).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
}

// The typed name lies in a folder that does not exist; with pathMustExist the forms code reports
// an Error and opens the dialog again.
void SeamTest::realDialogRefusesAMissingFolderWhenAsked() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString missing = folder.filePath("gone");
    int dialogs = 0;
    whenModalOpens<QFileDialog>([&](QFileDialog* dialog) {
        ++dialogs;
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
            name->setText(missing + "/report");
        static_cast<QDialog*>(dialog)->accept();
    });
    // The refusal is shown, then the dialog comes back for another choice; the user cancels.
    forms::setMessageHandler([&](const forms::Message& m) {
        messages_.push_back({m.text, m.title, m.buttons, m.icon, m.defaultButton, m.beep});
        // Each whenModalOpens handles one dialog, so the second opening needs its own; that
        // callback only counts, and the reject that follows it acts as the user's cancel.
        whenModalOpens<QFileDialog>([&](QFileDialog*) { ++dialogs; });
        return int(forms::Ok);
    });
    forms::FileDialogRequest request;
    request.kind = forms::FileDialogRequest::Kind::Save;
    request.title = "Save Report As a Text File";
    request.filter = "Text Files (*.TXT)|*.TXT";
    request.defaultExtension = "TXT";
    request.pathMustExist = true;
    request.initialPath = folder.path();
    QVERIFY(!forms::runFileDialog(request).has_value());
    // Two dialogs and one message: the first choice is refused and the second is cancelled.
    QCOMPARE(dialogs, 2);
    QCOMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0].title, QString("Error"));
    QCOMPARE(messages_[0].text, "The folder " + missing + " does not exist.");
}

void SeamTest::helpHandlerReceivesPathAndKeyword() {
    QStringList calls;
    // The handler gets path and keyword separately; joining them with # here lets one list check
    // both calls, and the contents call passes an empty keyword.
    forms::setHelpHandler(
        [&](const QString& path, const QString& keyword) { calls << path + "#" + keyword; });
    forms::showHelpKeyword(nullptr, "/p/PNHOLD.HLP", "Export Window");
    forms::showHelpContents(nullptr, "/p/PNHOLD.HLP");
    QCOMPARE(calls, (QStringList{"/p/PNHOLD.HLP#Export Window", "/p/PNHOLD.HLP#"}));
}

// An anchor matches on its name or id attribute, in either quote style and after other attributes,
// with the keyword trimmed and a to z folded; the result is the anchor's own spelling. Links with
// href, unknown keywords and empty keywords give an empty result.
void SeamTest::findHelpAnchor_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("expected");
    const QString html = R"(<h2><a name="Input Window">Input</a></h2>)"
                         R"(<p><a href="#Input Window">link</a></p>)"
                         R"(<h2><A NAME='Search Window'>Search</A></h2>)"
                         R"(<h2><a class="x" id="Export Window">Export</a></h2>)";
    QTest::newRow("exact") << html << "Input Window"
                           << "Input Window";
    QTest::newRow("other case") << html << "iNPUT wINDOW"
                                << "Input Window";
    QTest::newRow("single quotes, capitals") << html << "search window"
                                             << "Search Window";
    QTest::newRow("id after another attribute") << html << "Export Window"
                                                << "Export Window";
    QTest::newRow("spaces around the keyword") << html << "  Input Window "
                                               << "Input Window";
    QTest::newRow("a link is no anchor") << R"(<a href="#Import Window">x</a>)"
                                         << "Import Window"
                                         << "";
    QTest::newRow("unknown") << html << "Nowhere"
                             << "";
    QTest::newRow("empty keyword") << html << ""
                                   << "";
    // The ASCII parts match once folded, but Ä and ä differ, so nothing is found.
    QTest::newRow("only a to z fold") << QString::fromUtf8(R"(<a name="Caf&eacute; Ä">x</a>)")
                                      << QString::fromUtf8("CAF&EACUTE; ä") << "";
}

void SeamTest::findHelpAnchor() {
    QFETCH(QString, html);
    QFETCH(QString, keyword);
    QFETCH(QString, expected);
    QCOMPARE(forms::findHelpAnchor(html, keyword), expected);
}

void SeamTest::viewerOpensAtTheKeywordOrTheContents() {
    const QString path = home_.filePath("home/TEST.HLP");
    // The Export section comes after 60 filler paragraphs, so a cursor on its heading shows that
    // the viewer moved down to it.
    QByteArray html = "<html><body><h1><a name=\"Contents\">Contents</a></h1>";
    for (int i = 0; i < 60; ++i)
        html += "<p>Filler paragraph " + QByteArray::number(i) + ".</p>";
    html += "<h2><a name=\"Export Window\">Exporting items</a></h2><p>How to export.</p>";
    html += "</body></html>";
    writeFile(path, html);
    recordMessages(forms::Ok);

    // The keyword matches in another case, and the cursor lands on the heading inside that anchor.
    forms::showHelpKeyword(nullptr, path, "EXPORT window");
    QTextBrowser* browser = openHelpText();
    QVERIFY(browser != nullptr);
    QCOMPARE(textAtCursor(browser), QString("Exporting items"));

    // An unknown topic falls back to the Contents anchor, shown in the same window.
    forms::showHelpKeyword(nullptr, path, "No Such Topic");
    QCOMPARE(openHelpText(), browser); // the open window is reused
    QCOMPARE(textAtCursor(browser), QString("Contents"));

    // A link of the contents page leads to its section.
    emit browser->anchorClicked(QUrl("#Export%20Window"));
    // The percent-encoded fragment still reaches the Export Window anchor.
    QCOMPARE(textAtCursor(browser), QString("Exporting items"));

    forms::showHelpContents(nullptr, path);
    QCOMPARE(textAtCursor(browser), QString("Contents"));
    QVERIFY(messages_.empty());
}

void SeamTest::viewerReportsAMissingFile() {
    recordMessages(forms::Ok);
    const QString path = home_.filePath("home/MISSING.HLP");
    // A missing file gives one Error message naming the path, and no help window opens.
    forms::showHelpKeyword(nullptr, path, "Input Window");
    QCOMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0].title, QString("Error"));
    QCOMPARE(messages_[0].text, "The help file " + path + " was not found.");
    QVERIFY(openHelpText() == nullptr);
}

PNHOLD_GUI_TEST_MAIN(SeamTest)

#include "SeamTest.moc"
