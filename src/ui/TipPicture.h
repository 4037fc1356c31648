#pragma once

#include <QPixmap>

namespace ui {

// The small picture of the tip window: a lit light bulb, 38 by 41 pixels, drawn in code.
QPixmap tipPicture();

} // namespace ui
