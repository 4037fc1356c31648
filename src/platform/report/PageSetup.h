#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>

namespace report {

// The paper of the user's locale: Letter where the locale measures in inches, A4 elsewhere.
QPageSize defaultPaper();

// The paper a run lays its pages out on.
struct PageSetup {
    QPageSize paper = defaultPaper();
    QPageLayout::Orientation orientation = QPageLayout::Portrait;

    // Width and height in inches, turned for the orientation.
    QSizeF sizeInches() const;
};

} // namespace report
