// Every help keyword a window opens has a section of its own in the help file, with something
// in it: the keywords are read from the windows' sources, so a new window's help button is
// walked without anyone adding it here.

#include "platform/forms/HelpViewer.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <cstdlib>

namespace {

QString sourceDir() {
    const char* dir = std::getenv("PNHOLD_SOURCE_DIR");
    return dir != nullptr ? QString::fromLocal8Bit(dir) : QString();
}

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList literalsIn(const QString& code) {
    static const QRegularExpression literal(R"re("((?:[^"\\]|\\.)*)")re");
    QStringList found;
    for (auto it = literal.globalMatch(code); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

// The keywords of a source file: the string literals of its showHelpKeyword calls, and of the
// keyword tables those calls index (a window whose keyword follows its current tab).
QSet<QString> keywordsIn(const QString& code) {
    QSet<QString> keywords;
    static const QRegularExpression call(R"re(showHelpKeyword\s*\(([^;]*)\);)re");
    for (auto it = call.globalMatch(code); it.hasNext();) {
        const QString arguments = it.next().captured(1);
        const QStringList literals = literalsIn(arguments);
        if (!literals.isEmpty())
            keywords.insert(literals.last());
    }
    static const QRegularExpression table(R"re(HelpKeywords?\b[^=;{]*=\s*\{([^}]*)\})re");
    for (auto it = table.globalMatch(code); it.hasNext();)
        for (const QString& keyword : literalsIn(it.next().captured(1)))
            keywords.insert(keyword);
    return keywords;
}

QSet<QString> windowKeywords() {
    QSet<QString> keywords;
    QDirIterator files(sourceDir() + "/src", {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        keywords.unite(keywordsIn(readText(files.next())));
    return keywords;
}

// The words of a section: from its anchor to the next heading of the same or a higher level.
QString sectionText(const QString& html, const QString& anchor) {
    const qsizetype at = html.indexOf("name=\"" + anchor + "\"");
    if (at < 0)
        return {};
    static const QRegularExpression nextHeading(R"re(<h[12][\s>])re");
    const QRegularExpressionMatch next = nextHeading.match(html, at);
    QString section = html.mid(at, next.hasMatch() ? next.capturedStart() - at : -1);
    static const QRegularExpression tags("<[^>]*>");
    return section.remove(0, section.indexOf('>') + 1).remove(tags).simplified();
}

TEST(HelpTopics, EveryWindowKeywordHasASectionWithSomethingInIt) {
    ASSERT_FALSE(sourceDir().isEmpty());
    const QString html = readText(sourceDir() + "/resources/help/PNHOLD.HLP");
    ASSERT_FALSE(html.isEmpty());
    const QSet<QString> keywords = windowKeywords();
    // The walk reads the sources; the windows of the first release open at least these.
    for (const char* known :
         {"Input Window", "Search Window", "Report Window", "User Defined Reports", "Export Window",
          "Import Window", "Backup and Restore", "Viewer Configuration Title",
          "Viewer Configuration Names"})
        EXPECT_TRUE(keywords.contains(known)) << known << " was not found in the sources";
    for (const QString& keyword : keywords) {
        SCOPED_TRACE(keyword.toStdString());
        const QString anchor = forms::findHelpAnchor(html, keyword);
        ASSERT_FALSE(anchor.isEmpty()) << "no section";
        const QString text = sectionText(html, anchor);
        EXPECT_GE(text.split(' ').size(), 60) << "a section of a few words: " << text.toStdString();
        EXPECT_FALSE(text.contains("not written", Qt::CaseInsensitive));
    }
}

TEST(HelpTopics, KeywordsAreFoundInCallsAndInTables) {
    const QString code = R"(
        forms::showHelpKeyword(this, model::helpFilePath(folder), "Search Window");
        constexpr std::array<const char*, 2> HelpKeywords = {"Tab One", "Tab Two"};
        forms::showHelpKeyword(this,
                               path, HelpKeywords[tab]);
    )";
    EXPECT_EQ(keywordsIn(code), (QSet<QString>{"Search Window", "Tab One", "Tab Two"}));
}

} // namespace
