// Maintenance of the open table: packing it, rebuilding its index, and bringing the databases of
// the two earlier releases into it at start-up.

#include "app/MainWin.h"

#include "model/AppPaths.h"
#include "model/Conversion.h"
#include "model/ExclusiveUse.h"
#include "model/OldRelease.h"
#include "model/SafetyCopy.h"
#include "platform/forms/ErrorText.h"
#include "platform/forms/MessageBox.h"

#include <QFile>

namespace app {

namespace {

// These texts serve the pack and rebuild commands. The in-use messages are shown when exclusive
// writable use of the table cannot be obtained.
const QString PackQuestion =
    "Deleted items are not permanently removed from the database until packing occurs.  "
    "Packing simply removes them to free up space.  Continue?";
const QString PackInUse =
    "Unable to pack table.  Packing requires exclusive use of the DBase File.  Make sure that the "
    "DBase File is not in use by another program  or that no other users are running the "
    "software or that no other copies of the software are in use.";
const QString RebuildQuestion =
    "It is possible for your index files to become corrupted.  As a result, some items may not "
    "show up in the viewer or in reports.  This will rebuild your index files correctly.  "
    "Continue?";
const QString RebuildInUse =
    "Unable to reindex table.  Reindexing requires exclusive use of the DBase File.  Make sure "
    "that the DBase File is not in use by another program  or that no other users are running "
    "the software or that no other copies of the software are in use.";

// Builds a count phrase in singular or plural: (1, "deleted") gives "1 deleted item", and (3,
// "converted") gives "3 converted items".
QString itemsText(std::size_t count, const char* what) {
    return QString::number(count) + " " + what + (count == 1 ? " item" : " items");
}

// The release is shown as 2.X or 1.X, and the old file's name comes from oldReleaseInfo, so the
// user knows which file to copy before it is deleted.
QString conversionQuestion(model::OldRelease release) {
    const bool versionTwo = release == model::OldRelease::Version2;
    return QString("A database from a previous version (%1) has been detected.  Would you like "
                   "to convert it now?  NOTE: After conversion the old file will be deleted.  "
                   "You may wish to make a copy of \"%2\" first.")
        .arg(versionTwo ? "2.X" : "1.X", model::oldReleaseInfo(release).fileName);
}

} // namespace

// Refused in browse mode. The order is: take the exclusive hold, keep a copy of the table file,
// read the deleted count, pack, then release the hold.
void TMain::MenuPackClick() {
    if (browseMode() || !forms::askYesNo(this, PackQuestion, "Confirm"))
        return;
    // These live outside the hold's scope so that the count and notice appear only after the hold
    // has ended.
    std::uint32_t removed = 0;
    bool packed = false;
    {
        model::ExclusiveUse hold(database_, model::ExclusiveUse::Access::Writable);
        if (!hold.held()) {
            forms::showError(this, PackInUse);
            // Returns without DisplayCount, since nothing has changed.
            return;
        }
        try {
            // The copy from before the pack: a pack cannot be undone otherwise.
            model::keepReplacedFile(MyTable.path(),
                                    database_.basePath.toStdString() + model::PackCopySuffix);
            // Taken before pack, because pack removes the deleted records this field counts.
            removed = MyTable.info().deletedRecords;
            MyTable.pack();
            packed = true;
            // Released inside the try so that a failure while giving the table back is reported by
            // the catch below.
            hold.release();
        } catch (const std::exception& error) {
            // The hold gives the table back, shared, as it goes.
            forms::showError(this, forms::errorText(error));
        }
    }
    // The counts are redrawn whether or not the pack succeeded; the notice appears only after a
    // completed pack, e.g. "3 deleted items were removed."
    DisplayCount();
    if (packed)
        forms::showNotice(this,
                          "The database has been packed.  " + itemsText(removed, "deleted") +
                              (removed == 1 ? " was removed." : " were removed."),
                          "Finished");
}

// Follows the same hold pattern as MenuPackClick, but keeps no copy beforehand and shows no notice
// afterwards.
void TMain::MenuRebuildClick() {
    if (browseMode() || !forms::askYesNo(this, RebuildQuestion, "Confirm"))
        return;
    {
        model::ExclusiveUse hold(database_, model::ExclusiveUse::Access::Writable);
        if (!hold.held()) {
            forms::showError(this, RebuildInUse);
            return;
        }
        try {
            MyTable.regenerateIndexes();
            hold.release();
        } catch (const std::exception& error) {
            forms::showError(this, forms::errorText(error));
        }
    }
    DisplayCount();
}

// Any search is ended first. When leftFilesReplaced is set, the settings path is cleared so
// switchOver does not write the old database's settings and lists over the restored files.
bool TMain::openRestored(const QString& path, bool leftFilesReplaced) {
    if (database_.searchOn())
        DoEndSearch();
    // The switch-over writes the settings and lists of the database it leaves only while it
    // knows their file.
    if (leftFilesReplaced)
        database_.databaseSettingsPath.clear();
    const bool opened = switchOver(path, false);
    // If switchOver left the settings path empty while a database is open, it is derived from the
    // base path, e.g. "/data/home" gives "/data/home.INI".
    if (database_.databaseSettingsPath.isEmpty() && !database_.basePath.isEmpty())
        database_.databaseSettingsPath = database_.basePath + ".INI";
    DisplayCount();
    return opened;
}

void TMain::CheckForConversion() {
    // A read-only run leaves every file as it found it.
    if (browseMode() || !MyTable.isOpen())
        return;
    // Version 2 is handled before version 1, and each is treated on its own: a failure with one
    // does not stop the other.
    for (model::OldRelease release : {model::OldRelease::Version2, model::OldRelease::Version1}) {
        const QString path = model::joinPath(database_.program.programFolder,
                                             model::oldReleaseInfo(release).fileName);
        try {
            // A run killed part way through a conversion is settled before anything is asked.
            model::finishInterruptedConversion(path.toStdString());
        } catch (const std::exception& error) {
            forms::showError(this, forms::errorText(error));
            // If settling an interrupted conversion fails, that release is skipped without being
            // offered this time.
            continue;
        }
        // A release is offered only when its file exists and passes that release's own format
        // check, and it is converted only after a Yes.
        const bool recognised =
            QFile::exists(path) && (release == model::OldRelease::Version2
                                        ? model::CheckDBaseFormatV2(path.toStdString())
                                        : model::CheckDBaseFormatV1(path.toStdString()));
        if (recognised && forms::askYesNo(this, conversionQuestion(release), "Convert")) {
            if (release == model::OldRelease::Version2)
                ConvertV2(path);
            else
                ConvertV1(path);
        }
    }
}

void TMain::ConvertV2(const QString& path) {
    convertOldRelease(model::OldRelease::Version2, path);
}

void TMain::ConvertV1(const QString& path) {
    convertOldRelease(model::OldRelease::Version1, path);
}

// Every value is read and checked before anything is written; the items then arrive in one
// step or not at all (model/Conversion.h), so a failure or a kill never adds them twice.
void TMain::convertOldRelease(model::OldRelease release, const QString& path) {
    const QString fileName = model::oldReleaseInfo(release).fileName;
    model::OldReleaseContent content;
    // A read failure returns before anything is written, so the table and the old file stay as
    // they were.
    try {
        content = model::readOldRelease(release, path.toStdString(), database_.formats);
    } catch (const std::exception& error) {
        forms::showError(this,
                         forms::errorText(error) + "  \"" + fileName + "\" was not converted.");
        return;
    }
    if (!content.problems.empty()) {
        const QString text =
            "Some values of \"" + fileName + "\" cannot be converted:\n\n" +
            QString::fromStdString(model::problemLines(content.problems, 10)) +
            "\nConvert the database anyway, leaving these values empty?  With No, \"" + fileName +
            "\" stays as it is and is offered again at the next start.";
        // No returns with the table and old file untouched, matching the promise in the question.
        if (!forms::askYesNo(this, text, "Convert"))
            return;
    }
    std::string retireProblem;
    {
        model::ExclusiveUse hold(database_, model::ExclusiveUse::Access::Writable);
        if (!hold.held()) {
            forms::showError(this, "Unable to convert \"" + fileName +
                                       "\".  Converting requires exclusive use of the DBase "
                                       "File.  Make sure that the DBase File is not in use by "
                                       "another program  or that no other users are running the "
                                       "software or that no other copies of the software are in "
                                       "use.");
            return;
        }
        try {
            // A non-empty result means the items were added but the old file was not retired. It
            // is shown as an error, the success notice still follows, and the notice then leaves
            // out the kept file's name.
            retireProblem =
                model::appendConvertedItems(MyTable.path(), path.toStdString(), content.items);
        } catch (const std::exception& error) {
            forms::showError(this,
                             forms::errorText(error) + "  \"" + fileName + "\" was not converted.");
            // Returning here lets the hold's destructor give the table back.
            return;
        }
        try {
            // The table file was replaced: its sort tag is made anew before it opens.
            hold.release([this] { selectSortIndex(IndexChoice::Rebuild); });
        } catch (const std::exception& error) {
            // A failure while reopening is shown, but the notice still follows, because the items
            // are already in the table file.
            forms::showError(this, forms::errorText(error));
        }
    }
    if (!retireProblem.empty())
        forms::showError(this, QString::fromStdString(retireProblem));
    // For example, 25 items with 3 shortened texts give "25 converted items from … added to the
    // database.  3 texts longer than their fields were shortened."
    QString text = itemsText(content.items.size(), "converted") + " from \"" + fileName +
                   "\" added to the database.";
    if (content.shortenedTexts > 0)
        text += "  " + QString::number(content.shortenedTexts) +
                " texts longer than their fields were shortened.";
    if (retireProblem.empty())
        text += "  The old file is kept as \"" +
                QString::fromStdString(model::backupNameOf(fileName.toStdString())) + "\".";
    forms::showNotice(this, text, "Finished");
}

} // namespace app
