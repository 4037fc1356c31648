/*
 * Turns a list-file report into at most two messages. The read or write errors are joined one per
 * line into an error box, then each file cut off at the bound gets one sentence in a single
 * notice.
 */
#include "records/DataListMessages.h"

#include "platform/forms/MessageBox.h"

#include <QLocale>
#include <QStringList>

namespace records {

void showListReport(QWidget* owner, const model::ListFileReport& report) {
    if (!report.errors.empty()) {
        QStringList texts;
        for (const std::string& error : report.errors)
            texts << QString::fromStdString(error);
        forms::showError(owner, texts.join("\n"));
    }
    if (!report.cutFiles.empty()) {
        // The English locale fixes how the bound is written, with comma digit grouping, whatever
        // the system locale is.
        const QString limit =
            QLocale(QLocale::English).toString(static_cast<qulonglong>(model::MaxListFileLines));
        QStringList texts;
        for (const std::string& file : report.cutFiles)
            texts << "The data list \"" + QString::fromStdString(file) +
                         "\" is longer than a list can be (" + limit +
                         " lines); the rest of the file was ignored.";
        forms::showNotice(owner, texts.join("\n"), "Notice");
    }
}

} // namespace records
