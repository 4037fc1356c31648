#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace forms {

// The folder chooser: on this desktop one dialog stands for a drive box and a folder list. It
// goes through a seam that tests answer from a script, as the file dialogs do.
struct FolderDialogRequest {
    QString title;
    QString initialFolder;
    QWidget* owner = nullptr;
};

// The chosen folder (an existing one, absolute, with "/" separators), or nullopt on Cancel.
std::optional<QString> runFolderDialog(const FolderDialogRequest& request);

using FolderDialogHandler = std::function<std::optional<QString>(const FolderDialogRequest&)>;
void setFolderDialogHandler(FolderDialogHandler handler);

} // namespace forms
