#include "platform/forms/FolderDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace forms {
namespace {

FolderDialogHandler& installedHandler() {
    static FolderDialogHandler handler;
    return handler;
}

// Qt's own dialog rather than the desktop's, so that it looks and behaves alike everywhere and
// a test run offscreen never waits on a portal.
std::optional<QString> runQtDialog(const FolderDialogRequest& request) {
    QFileDialog dialog(request.owner, request.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!request.initialFolder.isEmpty())
        dialog.setDirectory(request.initialFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::cleanPath(QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath());
}

} // namespace

std::optional<QString> runFolderDialog(const FolderDialogRequest& request) {
    if (const FolderDialogHandler& handler = installedHandler())
        return handler(request);
    return runQtDialog(request);
}

void setFolderDialogHandler(FolderDialogHandler handler) {
    installedHandler() = std::move(handler);
}

} // namespace forms
