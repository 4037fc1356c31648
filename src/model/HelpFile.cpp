#include "model/HelpFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace model {

QString helpFilePath(const QString& programFolder) {
    return QDir(programFolder).filePath(HelpFileName);
}

bool installHelpFile(const QString& programFolder, QString* error) {
    const QString target = QDir(programFolder).filePath(HelpFileName);
    if (QFileInfo::exists(target))
        return true;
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
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    if (out.write(bytes) != bytes.size()) {
        const QString reason = out.errorString();
        out.cancelWriting();
        return fail(reason);
    }
    if (!out.commit())
        return fail(out.errorString());
    return true;
}

} // namespace model
