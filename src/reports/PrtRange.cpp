/*
 * A modal window that asks for the page range to print, refilling its boxes with 1 and the page
 * count each time the program shows it. Print reads each box with leadingNumber and has
 * checkPageRange judge the pair against pageCount_. It then either points the user back at the
 * faulty box or stores the pages and accepts. Cancel rejects with chosen_ still false.
 */
#include "reports/PrtRange.h"

#include "platform/forms/MessageBox.h"
#include "reports/PrtRangeCheck.h"
#include "ui/Presentation.h"
#include "ui/WindowColors.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace reports {
namespace {

// The boxes take three digits; a report of more pages than that needs its whole last number.
int pageBoxLength(int pageCount) {
    // For 1234 pages the boxes take 4 characters; for 50 pages they keep 3.
    return std::max(3, static_cast<int>(QString::number(pageCount).size()));
}

} // namespace

TPrintRange::TPrintRange(QWidget* owner, model::OpenDatabase& database, int pageCount)
    : QDialog(owner), database_(database), pageCount_(pageCount) {
    setObjectName("PrintRange");
    setWindowTitle("Page Printing");
    QFont font("Arial");
    font.setPixelSize(13);
    setFont(font);
    resize(236, 124);

    StartPageLabel = new QLabel("Starting Page", this);
    StartPageLabel->setObjectName("StartPageLabel");
    StartPageLabel->setGeometry(16, 18, 110, 20);
    StartPage = new QLineEdit(this);
    StartPage->setObjectName("StartPage");
    StartPage->setMaxLength(pageBoxLength(pageCount));
    StartPage->setGeometry(136, 16, 80, 24);
    EndPageLabel = new QLabel("Ending Page", this);
    EndPageLabel->setObjectName("EndPageLabel");
    EndPageLabel->setGeometry(16, 50, 110, 20);
    EndPage = new QLineEdit(this);
    EndPage->setObjectName("EndPage");
    EndPage->setMaxLength(pageBoxLength(pageCount));
    EndPage->setGeometry(136, 48, 80, 24);

    PrintButton = new QPushButton("&Print", this);
    PrintButton->setObjectName("PrintButton");
    PrintButton->setDefault(true);
    PrintButton->setGeometry(20, 84, 90, 28);
    CancelButton = new QPushButton("&Cancel", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setAutoDefault(false);
    CancelButton->setGeometry(126, 84, 90, 28);

    connect(PrintButton, &QPushButton::clicked, this, &TPrintRange::PrintButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TPrintRange::reject);
}

void TPrintRange::showEvent(QShowEvent* event) {
    // Only shows the program asks for reset the boxes; a show the window system sends on its own,
    // such as after restoring a minimized window, keeps what was typed.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TPrintRange::FormShow() {
    ui::PresentDialog(*this, database_);
    // 1
    StartPage->setText("1");
    EndPage->setText(QString::number(pageCount_));
    // Cleared on every show so that a range accepted on an earlier use is not reported again after
    // a cancel.
    chosen_ = false;
    StartPage->setFocus();
    StartPage->selectAll();
    SetColors();
}

void TPrintRange::SetColors() {
    ui::SetColors(database_.settings.colorSets[model::ReportColorSet],
                  {.window = this,
                   .minorTitles = {StartPageLabel, EndPageLabel},
                   .edits = {StartPage, EndPage}});
}

void TPrintRange::PrintButtonClick() {
    // 2
    const int first = leadingNumber(StartPage->text());
    const int last = leadingNumber(EndPage->text());
    // With 10 pages, a start of 0 or 11 is refused at the starting box, and start 3 with end 2 at
    // the ending box.
    switch (checkPageRange(first, last, pageCount_)) {
    case RangeFault::StartPage:
        refuse("Invalid Starting Page specified. Please correct.", StartPage);
        return;
    case RangeFault::EndPage:
        refuse("Invalid Ending Page specified.  Please correct.", EndPage);
        return;
    case RangeFault::None:
        break;
    }
    // The pages are stored only after the range has passed, together with chosen_, so chosen()
    // never pairs with a refused attempt.
    first_ = first;
    last_ = last;
    chosen_ = true;
    accept();
}

void TPrintRange::refuse(const QString& text, QLineEdit* box) {
    forms::showError(this, text);
    // Focus and selection go to the faulty box so the next keystrokes replace its text.
    box->setFocus();
    box->selectAll();
}

} // namespace reports
