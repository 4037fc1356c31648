/*
 * Builds the tip dialog at fixed design coordinates and fonts, then on each showing the
 * application makes, scales and centres it, loads the check box from the settings and shows a
 * random tip. Next Tip steps through the table from the tip on show, kept in tipNumber_. Every
 * close passes through done, which copies the check box back into database_.settings before the
 * dialog finishes, so the setting is written only at closing.
 */
#include "ui/Tips.h"

#include "ui/Placement.h"
#include "ui/TipPicture.h"
#include "ui/TipTable.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include <chrono>
#include <random>

namespace ui {
namespace {

// Sizes the font in pixels, not points, so text matches the pixel layout whatever the screen's
// DPI.
QFont arial(int pixels, bool bold = false) {
    QFont font("Arial");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Seeds a fresh generator from the clock on every call and draws 0 to TipCount - 1, then adds one:
// a draw of 23 gives tip 24. Two calls within one clock tick draw the same tip.
int randomTip() {
    std::mt19937 generator(
        static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> draw(0, TipCount - 1);
    return draw(generator) + 1;
}

} // namespace

// Every geometry here is in design pixels for the 420 by 196 window; PlaceDialog scales positions,
// sizes and fonts together when the dialog is shown.
TTipOfDay::TTipOfDay(QWidget* owner, model::OpenDatabase& database)
    : QDialog(owner), database_(database) {
    setObjectName("TipOfDay");
    setWindowTitle("Tip of the Day");
    setFont(arial(12));
    resize(420, 196);

    TipPanel = new QFrame(this);
    TipPanel->setObjectName("TipPanel");
    TipPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    TipPanel->setGeometry(8, 8, 310, 150);
    QPalette white = TipPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    // A QFrame paints its Window colour only with auto-fill on, so both lines are needed for the
    // white panel.
    TipPanel->setPalette(white);
    TipPanel->setAutoFillBackground(true);

    TipImage = new QLabel(TipPanel);
    TipImage->setObjectName("TipImage");
    TipImage->setPixmap(tipPicture());
    // The label is exactly the picture's size, 38 by 41.
    TipImage->setGeometry(10, 10, 38, 41);

    HeadingLabel = new QLabel("Did you know?", TipPanel);
    HeadingLabel->setObjectName("HeadingLabel");
    HeadingLabel->setFont(arial(17, true));
    HeadingLabel->setGeometry(58, 14, 240, 26);

    TipComment = new QLabel(TipPanel);
    TipComment->setObjectName("TipComment");
    TipComment->setFont(arial(13));
    TipComment->setWordWrap(true);
    TipComment->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TipComment->setGeometry(58, 48, 240, 94);

    CloseButton = new QPushButton("&Close", this);
    CloseButton->setObjectName("CloseButton");
    CloseButton->setGeometry(328, 8, 84, 26);
    // As the default button, Close answers Enter.
    CloseButton->setDefault(true);

    NextTipButton = new QPushButton("&Next Tip", this);
    NextTipButton->setObjectName("NextTipButton");
    NextTipButton->setGeometry(328, 42, 84, 26);

    ShowTips = new QCheckBox("&Show Tips at Startup", this);
    ShowTips->setObjectName("ShowTips");
    ShowTips->setGeometry(8, 166, 240, 22);

    connect(CloseButton, &QPushButton::clicked, this, &TTipOfDay::CloseButtonClick);
    connect(NextTipButton, &QPushButton::clicked, this, &TTipOfDay::NextTipButtonClick);
}

// Spontaneous show events come from the window system, such as a restore after minimising; only a
// show the application makes runs FormShow, so a restore neither places the dialog again nor
// changes the tip.
void TTipOfDay::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TTipOfDay::FormShow() {
    // This window keeps its own fonts and colours; it is only scaled and centred.
    PlaceDialog(*this, database_.program);
    ShowTips->setChecked(database_.settings.showTips);
    // Each showing starts at a newly drawn tip, not at the last one shown.
    showTip(randomTip());
}

void TTipOfDay::NextTipButtonClick() {
    // Steps from the tip on show; after 24 it goes back to 1.
    showTip(nextTip(tipNumber_));
}

void TTipOfDay::CloseButtonClick() {
    accept();
}

// FormClose runs before QDialog::done, so the setting is stored before the finished, accepted or
// rejected signals reach anyone.
void TTipOfDay::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TTipOfDay::FormClose() {
    database_.settings.showTips = ShowTips->isChecked();
}

void TTipOfDay::showTip(int number) {
    // Stored first so that Next Tip steps from the tip now on show; number must be 1 to 24 for
    // tipText.
    tipNumber_ = number;
    TipComment->setText(QString::fromUtf8(tipText(number)));
}

} // namespace ui
