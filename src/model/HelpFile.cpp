/*
 * Finds the help file and supplies it when it is missing. A copy in the program folder wins over
 * the one installed under share/pennyhold beside the executable's bin folder. When neither exists,
 * installHelpFile takes the copy bundled in the program's resources and writes it into the program
 * folder through a temporary file that is committed over the target.
 */
#include "model/HelpFile.h"

#include "platform/fileio/FileIo.h"
#include "platform/fileio/TempFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <string_view>
#include <system_error>

namespace model {

namespace {

// An installed program keeps its read-only files in <prefix>/share/pennyhold, and a package
// update renews them there; the program folder is the user's.
QString installedHelpFile() {
    // For an executable in /usr/bin this gives /usr/bin/../share/pennyhold/PNHOLD.HLP, which
    // helpFilePath cleans to /usr/share/pennyhold/PNHOLD.HLP.
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("../share/pennyhold/") + HelpFileName);
}

} // namespace

QString helpFilePath(const QString& programFolder) {
    const QString own = QDir(programFolder).filePath(HelpFileName);
    if (QFileInfo::exists(own))
        return own;
    const QString installed = installedHelpFile();
    // When neither file exists, the program folder's path is returned anyway, so the caller may
    // get a path to no file.
    return QFileInfo::exists(installed) ? QDir::cleanPath(installed) : own;
}

bool installHelpFile(const QString& programFolder, QString* error) {
    const QString target = QDir(programFolder).filePath(HelpFileName);
    if (QFileInfo::exists(target) || QFileInfo::exists(installedHelpFile()))
        return true;
    // The message is stored only when the caller passed a pointer; the answer is false either way.
    const auto fail = [&](const QString& reason) {
        if (error != nullptr)
            *error =
                "Cannot write the help file " + QDir::toNativeSeparators(target) + ": " + reason;
        return false;
    };
    QFile bundled(QStringLiteral(":/help/") + HelpFileName);
    if (!bundled.open(QIODevice::ReadOnly))
        return fail("the program's copy is missing.");
    const QByteArray bytes = bundled.readAll();
    try {
        const std::string path = target.toStdString();
        fileio::TempFile out(path);
        out.setMode(fileio::newFileMode());
        fileio::writeAll(out.fd(), std::string_view(bytes.constData(), bytes.size()), path);
        out.commit();
    } catch (const std::system_error& failure) {
        // The reason is the system's text for the error code, read in the local 8-bit encoding.
        return fail(QString::fromLocal8Bit(std::strerror(failure.code().value())) + ".");
    }
    return true;
}

} // namespace model
