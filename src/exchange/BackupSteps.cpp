/*
 * Holds the hourglass guard and the copy-and-report step that the backup and restore windows
 * share. copyOrTell shows its own error, so a caller only checks the result.
 */
#include "exchange/BackupSteps.h"

#include "model/FileCopy.h"
#include "platform/forms/ErrorText.h"
#include "platform/forms/MessageBox.h"

#include <QApplication>
#include <QCursor>

#include <cerrno>
#include <cstring>

namespace exchange {

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

bool copyOrTell(QWidget* owner, const QString& source, const QString& destination,
                const QString& failure) {
    QString reason;
    try {
        // Cleared so that a stale value is not shown as this copy's reason; a failure that sets
        // none shows the failure text alone.
        errno = 0;
        if (model::CopyWholeFile(source.toStdString(), destination.toStdString()))
            return true;
        if (errno != 0)
            reason = QString::fromLocal8Bit(std::strerror(errno));
    } catch (const std::exception& error) {
        reason = forms::errorText(error);
    }
    forms::showError(owner, reason.isEmpty() ? failure : failure + "\n\n" + reason);
    return false;
}

} // namespace exchange
