/*
 * Gives a PageSetup's size in inches, using the locale's paper when the stored paper is not valid.
 */
#include "platform/report/PageSetup.h"

#include <QLocale>

namespace report {

QPageSize defaultPaper() {
    return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                : QPageSize::A4);
}

QSizeF PageSetup::sizeInches() const {
    const QSizeF size =
        paper.isValid() ? paper.size(QPageSize::Inch) : defaultPaper().size(QPageSize::Inch);
    // Landscape swaps the sides: A4, 8.27 x 11.69 in, becomes 11.69 x 8.27 in.
    return orientation == QPageLayout::Landscape ? size.transposed() : size;
}

} // namespace report
