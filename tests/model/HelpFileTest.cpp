// The program's help file: the bundled copy covers every window's keyword and is installed into
// the program folder only when it is missing.

#include "model/HelpFile.h"
#include "platform/forms/HelpViewer.h"
#include "support/GuiTestMain.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A failed open returns from this helper only; QTest records the failure and the calling test goes
// on to its own checks.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class HelpFileTest : public QObject {
    Q_OBJECT

private slots:
    void bundledHelpFileCoversEveryWindowKeyword();
    void installHelpFileCopiesOnlyWhenMissing();
    void installHelpFileReportsAFolderThatCannotBeWritten();
};

// Each listed window keyword must resolve to an anchor through forms::findHelpAnchor, the same
// lookup the help viewer uses, and then every in-page href="#..." target must resolve as well.
void HelpFileTest::bundledHelpFileCoversEveryWindowKeyword() {
    QFile file(":/help/PNHOLD.HLP");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    const QStringList keywords = {
        "Input Window",
        "Search Window",
        "Report Window",
        "User Defined Reports",
        "Export Window",
        "Import Window",
        "Backup and Restore",
        "Viewer Configuration Title",
        "Viewer Configuration Look",
        "Viewer Configuration Show",
        "Viewer Configuration Widths",
        "Viewer Configuration Order",
        "Viewer Configuration Names",
    };
    for (const QString& keyword : keywords)
        QVERIFY2(!forms::findHelpAnchor(html, keyword).isEmpty(), qPrintable(keyword));
    // Every link inside the file leads somewhere.
    static const QRegularExpression links(R"re(href="#([^"]*)")re");
    auto matches = links.globalMatch(html);
    int count = 0;
    while (matches.hasNext()) {
        const QString target = matches.next().captured(1);
        QVERIFY2(!forms::findHelpAnchor(html, target).isEmpty(), qPrintable(target));
        ++count;
    }
    // Requiring at least as many internal links as keywords keeps the link loop from passing when
    // the pattern matches nothing.
    QVERIFY(count >= keywords.size());
}

// Installing into an empty folder copies the bundled resource byte for byte; installing again over
// an existing file keeps that file's text and adds nothing beside it.
void HelpFileTest::installHelpFileCopiesOnlyWhenMissing() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile bundled(":/help/PNHOLD.HLP");
    QVERIFY(bundled.open(QIODevice::ReadOnly));
    const QByteArray original = bundled.readAll();

    QString error;
    QVERIFY(model::installHelpFile(folder.path(), &error));
    QFile installed(folder.filePath("PNHOLD.HLP"));
    QVERIFY(installed.open(QIODevice::ReadOnly));
    QCOMPARE(installed.readAll(), original);
    installed.close();

    // The installed copy is replaced with other text; the second install must still return true
    // and leave that text as it is.
    writeFile(folder.filePath("PNHOLD.HLP"), "the user's own help");
    QVERIFY(model::installHelpFile(folder.path(), &error));
    QVERIFY(installed.open(QIODevice::ReadOnly));
    QCOMPARE(installed.readAll(), QByteArray("the user's own help"));
    // Only the help file remains in the folder, so the install leaves no temporary or backup file
    // next to it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"PNHOLD.HLP"});
}

void HelpFileTest::installHelpFileReportsAFolderThatCannotBeWritten() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The target lies below folders that do not exist, so the write fails without depending on
    // file permissions.
    const QString missing = folder.filePath("no/such/folder");
    QString error;
    // Only the prefix of the message is compared: the full target path followed by a colon, with
    // any reason text after it accepted.
    QVERIFY(!model::installHelpFile(missing, &error));
    QVERIFY2(error.startsWith("Cannot write the help file " + missing + "/PNHOLD.HLP: "),
             qPrintable(error));
}

PNHOLD_GUI_TEST_MAIN(HelpFileTest)

#include "HelpFileTest.moc"
