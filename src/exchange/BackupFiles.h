#pragma once

// What backup and restore copy, and where, without any window: the kinds, the same-file test,
// the report definitions file's size rule and the folder of an "Everything" backup.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace exchange {

enum class BackupKind { Database, DataLists, ReportDefinitions, Configuration, Everything };

// Whether both paths name one existing file, however each is spelled (another path to the same
// folder, a symbolic link): the same device and file number.
bool sameFile(const QString& first, const QString& second);

// A report definitions file holds whole definitions of 20,622 bytes, at least one.
bool isWholeReportFile(qint64 size);

// The path with ".BAK" in place of its extension, as the file a restore replaces is kept.
QString keptNameOf(const QString& path);

// -- "Everything" ---------------------------------------------------------------------------------
// The folder an "Everything" backup makes in the chosen folder: the table name, the date and the
// time ("MASTER-2026-12-11-1830"), with "-2", "-3" ... added when that name is taken.
QString everythingFolder(const QString& chosenFolder, const QString& tableName,
                         const QDateTime& when);

// The files an "Everything" backup takes of the open database: its table, index, settings and
// lists beside it, and the program's report definitions; those that exist.
QStringList everythingFiles(const QString& tablePath, const QString& basePath,
                            const QString& programFolder);

// Copies the files into `folder`, which must not exist yet: they go into a hidden folder beside
// it that takes the name only once every file is in, so the backup folder is whole or absent.
// Throws fileio::FileError naming the file and the reason.
void copyIntoNewFolder(const QStringList& files, const QString& folder);

// What an "Everything" folder holds: its one item table, and the companions of that table and the
// report definitions found beside it.
struct EverythingBackup {
    QString table;          // "<folder>/MASTER.DBF"
    QStringList companions; // index, settings and lists named after the table
    QString reportFile;     // "PNHOLD.URP", or empty when the folder has none
};
// Nothing when the folder holds no table file, or more than one.
std::optional<EverythingBackup> readEverythingFolder(const QString& folder);

} // namespace exchange
