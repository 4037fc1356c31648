/*
 * Decides whether a path is one of the open database's files by comparing the device and inode
 * numbers that stat returns. Another name, a link or different letter case that reaches the same
 * file still matches.
 */
#include "exchange/ExportTarget.h"

#include <QStringList>

#include <sys/stat.h>

namespace exchange {

namespace {

bool sameFile(const struct stat& target, const QString& path) {
    struct stat other {};
    return !path.isEmpty() && ::stat(path.toLocal8Bit().constData(), &other) == 0 &&
           other.st_dev == target.st_dev && other.st_ino == target.st_ino;
}

} // namespace

bool isOpenDatabaseFile(const model::OpenDatabase& database, const QString& path) {
    // A path that cannot be stat'ed, such as one not yet created, is never a database file.
    struct stat target {};
    if (::stat(path.toLocal8Bit().constData(), &target) != 0)
        return false;
    QStringList own = {QString::fromStdString(database.MyTable.path()), database.indexFilePath,
                       database.databaseSettingsPath};
    // Each extension is tried in upper and lower case next to the base path. Names that do not
    // exist fail stat in sameFile and match nothing.
    if (!database.basePath.isEmpty()) {
        for (const char* extension :
             {".DBF", ".MDX", ".INI", ".001", ".002", ".003", ".004", ".005"}) {
            own << database.basePath + extension
                << database.basePath + QString(extension).toLower();
        }
    }
    for (const QString& file : own)
        if (sameFile(target, file))
            return true;
    return false;
}

} // namespace exchange
