/*
 * Works out which files backup and restore handle, and copies them, with no window. An
 * "Everything" backup runs everythingFolder to pick a name not yet taken, then everythingFiles to
 * gather the table, the companions that exist and the report file, then copyIntoNewFolder to build
 * them in a hidden ".partial" folder that is renamed into place at the end. readEverythingFolder
 * reads such a folder back for a restore. Copy failures surface as fileio::FileError, carrying the
 * file and the system's reason.
 */
#include "exchange/BackupFiles.h"

#include "model/AppPaths.h"
#include "model/DataLists.h"
#include "model/FileCopy.h"
#include "platform/fileio/FileError.h"
#include "platform/fileio/FileIo.h"
#include "reports/ReportFile.h"
#include "reports/ReportRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace exchange {

namespace {

// The companions of a table: its index, its settings and its five lists.
QStringList companionExtensions() {
    // The index and the settings come first, then one extension per data list in AllDataLists
    // order. everythingFiles and readEverythingFolder both use this list, so an extension added
    // here is both backed up and found again.
    QStringList extensions{".MDX", ".INI"};
    for (model::DataList list : model::AllDataLists)
        extensions << model::dataListInfo(list).extension;
    return extensions;
}

// The message is the action, the quoted file and the system's text for the error number, ending in
// a full stop.
[[noreturn]] void fail(const QString& what, const QString& file, int error) {
    throw fileio::FileError(QString("Cannot %1 \"%2\": %3.")
                                .arg(what, file, QString::fromLocal8Bit(std::strerror(error)))
                                .toStdString());
}

} // namespace

// Both stat calls must succeed, so a path that does not exist is never the same file as anything,
// not even another missing path.
bool sameFile(const QString& first, const QString& second) {
    struct stat a {};
    struct stat b {};
    return ::stat(QFile::encodeName(first).constData(), &a) == 0 &&
           ::stat(QFile::encodeName(second).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// With records of R bytes, a size of 0 fails the first test, R or 3R passes, and R+1 fails on the
// remainder.
bool isWholeReportFile(qint64 size) {
    const auto record = static_cast<qint64>(reports::ReportRecordSize);
    return size >= record && size % record == 0;
}

QString keptNameOf(const QString& path) {
    const QFileInfo file(path);
    const QString name = file.fileName();
    // Only the file name is searched for a dot, so a dot in a folder name is ignored: "A.B.DBF"
    // becomes "A.B.BAK", and a name with no dot simply gets ".BAK" added.
    const qsizetype dot = name.lastIndexOf('.');
    return model::joinPath(file.path(), (dot < 0 ? name : name.left(dot)) + ".BAK");
}

QString everythingFolder(const QString& chosenFolder, const QString& tableName,
                         const QDateTime& when) {
    const QString name = tableName + "-" + when.toString("yyyy-MM-dd-HHmm");
    QString folder = model::joinPath(chosenFolder, name);
    // Numbering starts at 2, so the first backup keeps the plain name; if both name and name-2
    // exist, the result is name-3.
    for (int number = 2; QFileInfo::exists(folder); ++number)
        folder = model::joinPath(chosenFolder, name + "-" + QString::number(number));
    return folder;
}

QStringList everythingFiles(const QString& tablePath, const QString& basePath,
                            const QString& programFolder) {
    // The table is always listed, even when it is missing, while the companions and the report
    // file are listed only when present.
    QStringList files{tablePath};
    for (const QString& extension : companionExtensions()) {
        if (QFileInfo::exists(basePath + extension))
            files << basePath + extension;
    }
    const QString reportFile = model::joinPath(programFolder, reports::ReportFileName);
    if (QFileInfo::exists(reportFile))
        files << reportFile;
    return files;
}

void copyIntoNewFolder(const QStringList& files, const QString& folder) {
    const QFileInfo target(folder);
    // The partial folder sits beside the target in the same parent folder, so the final rename
    // stays in one place; a target ".../MASTER-x" gives ".../.MASTER-x.partial".
    const QString partial = model::joinPath(target.path(), "." + target.fileName() + ".partial");
    // A folder of that name can only be what a run that stopped half way left behind.
    QDir(partial).removeRecursively();
    if (!QDir().mkpath(partial))
        fail("create the folder", partial, errno);
    try {
        for (const QString& file : files) {
            const QString copy = model::joinPath(partial, QFileInfo(file).fileName());
            // errno is cleared first, so a copy that fails without setting it is reported as EIO
            // rather than with a stale value.
            errno = 0;
            if (!model::CopyWholeFile(file.toStdString(), copy.toStdString()))
                fail("copy", file, errno != 0 ? errno : EIO);
        }
        // Up to this rename, only the hidden folder exists; afterwards, the whole folder appears
        // under its own name.
        if (std::rename(QFile::encodeName(partial).constData(),
                        QFile::encodeName(folder).constData()) != 0)
            fail("create the folder", folder, errno);
    } catch (...) {
        // Any failure, the rename included, removes the partial folder before the error goes on to
        // the caller.
        QDir(partial).removeRecursively();
        throw;
    }
    fileio::syncFolderOfIfPossible(folder.toStdString());
}

std::optional<EverythingBackup> readEverythingFolder(const QString& folder) {
    const QDir dir(folder);
    // Name filters ignore case: "*.DBF" finds "master.dbf" too.
    const QStringList tables = dir.entryList({"*.DBF"}, QDir::Files);
    // Zero tables or several give nothing, because the companions are matched to the name of the
    // one table.
    if (tables.size() != 1)
        return std::nullopt;
    EverythingBackup backup;
    backup.table = dir.filePath(tables.first());
    const QString base = dir.filePath(model::tableNameOf(backup.table));
    for (const QString& extension : companionExtensions()) {
        if (QFileInfo::exists(base + extension))
            backup.companions << base + extension;
    }
    if (QFileInfo::exists(dir.filePath(reports::ReportFileName)))
        backup.reportFile = dir.filePath(reports::ReportFileName);
    return backup;
}

} // namespace exchange
