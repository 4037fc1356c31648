/*
 * Works out the program's data folder and provides small path helpers; the folders they return
 * carry no trailing slash.
 */
#include "model/AppPaths.h"

#include "platform/forms/AnsiText.h"

#include <QDir>
#include <QFileInfo>

namespace model {

namespace {

QString withoutTrailingSlash(QString path) {
    while (path.endsWith('/'))
        path.chop(1);
    return path;
}

QString environmentPath(const char* name) {
    return QString::fromLocal8Bit(qgetenv(name));
}

} // namespace

QString programFolder() {
    // PNHOLD_HOME wins. Otherwise the folder is pennyhold in XDG_DATA_HOME, or in .local/share
    // under the home folder when that is unset.
    QString folder = environmentPath("PNHOLD_HOME");
    if (folder.isEmpty()) {
        QString data = environmentPath("XDG_DATA_HOME");
        if (data.isEmpty())
            data = QDir::homePath() + "/.local/share";
        folder = data + "/pennyhold";
    }
    // A relative setting is taken from the current folder.
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    // A folder that cannot be created shows up at once: MASTER.DBF cannot be made there.
    QDir().mkpath(folder);
    return withoutTrailingSlash(folder);
}

QString startupFolder() {
    return withoutTrailingSlash(QDir::currentPath());
}

QString expandPath(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString folderOf(const QString& path) {
    return QFileInfo(expandPath(path)).path();
}

QString joinPath(const QString& folder, const QString& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QString tableNameOf(const QString& path) {
    // Everything before the last dot of the file name: "MASTER.DBF" gives "MASTER".
    return QFileInfo(path).completeBaseName();
}

bool hasDbfExtension(const QString& path) {
    // The last four characters are compared in capitals, so ".dbf" passes too.
    return forms::upperAscii(path.right(4)) == ".DBF";
}

} // namespace model
