#pragma once

#include <QIcon>

namespace reports {

// The preview's tool buttons that show a picture.
enum class PreviewButton {
    ZoomIn,
    ZoomOut,
    PrevPage,
    NextPage,
    ZoomPageWidth,
    ZoomPage,
    Print,
    Done
};

// The program's own picture for the button, alike on every desktop.
QIcon previewIcon(PreviewButton button);

} // namespace reports
