// The record editor's printed record: the 22 lines of the boxes as they stand, in the display
// formats in force, one page per copy, and no second print while one runs.
#include "platform/forms/FileDialog.h"
#include "platform/report/FilePrinter.h"
#include "platform/report/PageStream.h"
#include "platform/report/PrintDestination.h"
#include "records/EditorTestSupport.h"
#include "reports/RecordPrintDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>

using namespace editor_test;

namespace {

// Runs a command-line tool and returns its standard output as UTF-8; a timeout after 30 seconds or
// a nonzero exit ends the whole test run through qFatal.
QString toolOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the count from pdfinfo's "Pages:" line and gives -1 when there is no such line, so a
// compare with an expected count fails instead of aborting.
int pdfPages(const QString& pdf) {
    const auto match =
        QRegularExpression("Pages:\\s+(\\d+)\\n").match(toolOutput("pdfinfo", {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The lines of one page, as the PDF holds them.
QStringList pdfLines(const QString& pdf, int page) {
    // The same number after -f and -l extracts that one page, -layout keeps the columns' spacing,
    // and "-" sends the text to standard output.
    const QString number = QString::number(page);
    QStringList lines =
        toolOutput("pdftotext", {"-layout", "-f", number, "-l", number, pdf, "-"}).split(u'\n');
    for (QString& line : lines)
        line = line.trimmed();
    // Blank lines, including those left empty by trimming, are dropped so only printed lines are
    // compared.
    lines.removeAll(QString());
    lines.removeAll(QStringLiteral("\f"));
    return lines;
}

// Every print dialog answered from a script.
class PrintDialogScript {
public:
    // Installs a handler that records each request and returns the current answer; it captures
    // this, which is why copying is deleted below.
    PrintDialogScript() {
        reports::setPrintDialogHandler([this](const reports::PrintDialogRequest& request) {
            requests.push_back(request);
            return answer;
        });
    }
    // Clears the handler so no later print calls into a destroyed script.
    ~PrintDialogScript() { reports::setPrintDialogHandler({}); }
    PrintDialogScript(const PrintDialogScript&) = delete;
    PrintDialogScript& operator=(const PrintDialogScript&) = delete;

    std::vector<reports::PrintDialogRequest> requests;
    std::optional<reports::PrintChoice> answer;
};

// A print that runs elsewhere in the program while the test acts.
class PrintRunningElsewhere : public report::FilePrinter {
public:
    std::function<void()> meanwhile;

protected:
    // Runs the test's action at each new page before the base class starts it, so the action
    // happens while this print is still running.
    bool newPage(QPrinter& printer) override {
        if (meanwhile)
            meanwhile();
        return FilePrinter::newPage(printer);
    }
};

// One record's stored values by field name; PurchDate "20240315" prints as "15.03.2024" under the
// formats the first test sets, and Cost "1234.50" as "1.234,50".
const ItemValues Television = {{"Item", "Television"},
                               {"Brand", "Sonar"},
                               {"Model", "TX-55"},
                               {"Serial", "SN 1001"},
                               {"Location", "Living Room"},
                               {"Descriptio", "Wall mounted"},
                               {"BoughtFrom", "Main Street"},
                               {"IDMarks", "Engraved"},
                               {"Quantity", "1"},
                               {"PurchDate", "20240315"},
                               {"Cost", "1234.50"},
                               {"Category", "Electronics"},
                               {"RepCost", "1500"},
                               {"Warranty", "Yes"},
                               {"WarNotes", "Two years"},
                               {"Owner", "Family"},
                               {"Value", "800"},
                               {"UserDef1", "One"},
                               {"UserDef2", "Two"},
                               {"UserDef3", "Three"},
                               {"UserDef4", "Four"}};

} // namespace

class RecordPrintTest : public QObject {
    Q_OBJECT

private slots:
    void twoCopiesGiveTwoPagesOfTheBoxesAsTheyStand();
    void withoutAPrinterThePdfFileIsAskedFor();
    void noPrintWhileAnotherRuns();
};

void RecordPrintTest::twoCopiesGiveTwoPagesOfTheBoxesAsTheyStand() {
    OpenItemTable table({Television});
    model::OpenDatabase& database = table.database;
    // With the '.' separator the day-month-year pattern gives "15.03.2024"; the regional number
    // format with ',' as decimal mark, '.' between thousands and 2 decimals gives "800,00" for
    // Value.
    database.formats.datePattern = "dd/mm/yyyy";
    database.formats.dateSeparator = u'.';
    database.formats.currencyFormat = model::RegionalNumberFormat;
    database.formats.regional = {u',', u'.', 2};
    // Replaces the label of the Owner line, which prints as "Whose: Family".
    database.settings.fieldNames[16] = "Whose";
    database.settings.defaultPrinter = false;
    // Index 3 must reach the dialog request unchanged, although the scripted answer then sends the
    // output to a PDF file.
    database.settings.printerIndex = 3;
    const QString pdf = table.file("Record.pdf");
    MessageRecorder messages;
    PrintDialogScript dialogs;
    // The answer the print dialog gets: the PDF file as the destination and 2 copies.
    dialogs.answer = reports::PrintChoice{report::PrintDestination::pdfFile(pdf), 2};
    records::TMyEdit editor(nullptr, database);
    runEditor(editor, model::EditorMode::Edit, [&] {
        // Unsaved changes print as they stand.
        control<QLineEdit>(editor, "Model")->setText("TX-65");
        control<QCheckBox>(editor, "Warranty")->setChecked(false);
        // Ctrl+T from the Item box prints; it comes after the two edits, so the output must show
        // "TX-65" and "Warranty: No" although nothing was saved.
        QTest::keyClick(control<QLineEdit>(editor, "Item"), Qt::Key_T, Qt::ControlModifier);
    });
    QVERIFY2(messages.messages.empty(), qPrintable(messages.texts().join('\n')));
    QCOMPARE(dialogs.requests.size(), std::size_t(1));
    QCOMPARE(dialogs.requests[0].printer.printerIndex, 3);
    // The dialog is offered the folder that holds the table's file as the place for PDF files.
    QCOMPARE(dialogs.requests[0].pdfFolder, QFileInfo(table.path()).path());

    // The 22 lines in print order, which differs from the record's field order; the warranty date,
    // absent from the record, prints as its empty mask.
    const QStringList expected = {"Item: Television",
                                  "Brand: Sonar",
                                  "Model: TX-65",
                                  "Serial Number: SN 1001",
                                  "ID Marks: Engraved",
                                  "Description: Wall mounted",
                                  "Category: Electronics",
                                  "Location: Living Room",
                                  "Whose: Family",
                                  "Cost: 1.234,50",
                                  "Value: 800,00",
                                  "Replacement Cost: 1.500,00",
                                  "Quantity: 1",
                                  "Warranty Date: . .",
                                  "Warranty Notes: Two years",
                                  "Purchase Date: 15.03.2024",
                                  "Purchased From: Main Street",
                                  "User Defined 1: One",
                                  "User Defined 2: Two",
                                  "User Defined 3: Three",
                                  "User Defined 4: Four",
                                  "Warranty: No"};
    // Two copies give two pages, and each must carry all 22 lines.
    QCOMPARE(pdfPages(pdf), 2);
    for (int page = 1; page <= 2; ++page) {
        QStringList lines = pdfLines(pdf, page);
        // The layout keeps the blanks of the empty date's mask; they are not counted here.
        for (QString& line : lines)
            line.replace(QRegularExpression(" {2,}"), " ");
        QCOMPARE(lines, expected);
    }
}

void RecordPrintTest::withoutAPrinterThePdfFileIsAskedFor() {
    // Only without printers is the file dialog used instead of the print dialog, so the test skips
    // elsewhere.
    if (!report::printerNames().isEmpty())
        QSKIP("this computer has a printer: the print dialog would show");
    OpenItemTable table({Television});
    MessageRecorder messages;
    const QString pdf = table.file("Record.pdf");
    std::vector<forms::FileDialogRequest> requests;
    // The first request is answered with the PDF path; the answer is reset before the second
    // trigger so that request is cancelled.
    std::optional<QString> answer = pdf;
    forms::setFileDialogHandler([&](const forms::FileDialogRequest& request) {
        requests.push_back(request);
        return answer;
    });
    records::TMyEdit editor(nullptr, table.database);
    runEditor(editor, model::EditorMode::Edit, [&] {
        control<QAction>(editor, "MenuPrintRecord")->trigger();
        answer.reset();
        // The first PDF is moved aside, so its absence afterwards proves the cancelled second
        // print wrote nothing.
        QFile::copy(pdf, table.file("First.pdf"));
        QFile::remove(pdf);
        control<QAction>(editor, "MenuPrintRecord")->trigger();
    });
    // The handler captures locals by reference, so it is removed before they go out of scope.
    forms::setFileDialogHandler({});
    QVERIFY(messages.messages.empty());
    QCOMPARE(requests.size(), std::size_t(2));
    QCOMPARE(requests[0].title, QString("Save Record As a PDF File"));
    QCOMPARE(requests[0].kind, forms::FileDialogRequest::Kind::Save);
    QVERIFY(requests[0].overwritePrompt);
    QCOMPARE(pdfPages(table.file("First.pdf")), 1);
    QCOMPARE(pdfLines(table.file("First.pdf"), 1).first(), QString("Item: Television"));
    // Cancelled: nothing written.
    QVERIFY(!QFile::exists(pdf));
}

void RecordPrintTest::noPrintWhileAnotherRuns() {
    OpenItemTable table({Television});
    MessageRecorder messages;
    PrintDialogScript dialogs;
    records::TMyEdit editor(nullptr, table.database);
    // Two empty pages make the other print call newPage while it runs, giving the moment for the
    // editor's print command.
    report::PageStream stream;
    stream.setPageSize({8.5, 11});
    for (int page = 0; page < 2; ++page) {
        stream.beginPage();
        stream.endPage();
    }
    PrintRunningElsewhere other;
    other.setStream(&stream);
    other.setDestination(report::PrintDestination::pdfFile(table.file("Other.pdf")));
    runEditor(editor, model::EditorMode::Edit, [&] {
        // The editor's print is triggered from inside the other print; the one error message and
        // the empty dialog list show it was refused before any dialog.
        other.meanwhile = [&] { control<QAction>(editor, "MenuPrintRecord")->trigger(); };
        other.print(1, 2);
    });
    QCOMPARE(messages.texts(), QStringList{"Other print job currently in progress."});
    QCOMPARE(messages.messages[0].title, QString("Error"));
    QVERIFY(dialogs.requests.empty());
}

PNHOLD_GUI_TEST_MAIN(RecordPrintTest)
#include "RecordPrintTest.moc"
