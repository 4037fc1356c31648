/*
 * A dialog with one row per report font (titles, column headers, body, footnotes); each row shows
 * the font's description and a New Font button that opens the font choice dialog. The rows hold
 * pointers to the caller's FontBlock members. A choice is therefore written straight into the
 * report definition as soon as it is made, and Ok only closes the window. The definition has to
 * outlive the dialog.
 */
#include "reports/RepFonts.h"

#include "platform/forms/AnsiText.h"
#include "reports/UserRepRules.h"
#include "ui/Presentation.h"
#include "ui/WindowColors.h"
#include "ui/WindowsColor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace reports {
namespace {

// The size range the font choice dialog offers, handed to it in the constructor.
constexpr int SmallestReportFont = 6;
constexpr int LargestReportFont = 16;
// Row i starts at RowTop + i * RowStep pixels: row 3 at 122, which puts Ok at 164 and makes the
// window 204 pixels tall.
constexpr int RowTop = 14;
constexpr int RowStep = 36;

template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QFont fontOf(const FontBlock& block) {
    QFont font(forms::fromAnsi(block.Name));
    // A stored size of 0 or below is raised to 1, since QFont takes only positive point sizes.
    font.setPointSize(std::max<int>(block.Size, 1));
    font.setBold(block.Bold);
    font.setItalic(block.Italic);
    font.setUnderline(block.Underline);
    font.setStrikeOut(block.StrikeOut);
    return font;
}

void takeChoice(FontBlock& block, const forms::FontChoice& choice) {
    // The name is cut to FontNameCapacity after toAnsi, so the limit counts bytes in the file's
    // character set.
    block.Name = forms::toAnsi(choice.font.family()).substr(0, FontNameCapacity);
    block.Size = static_cast<std::int16_t>(choice.font.pointSize());
    block.Bold = choice.font.bold();
    block.Italic = choice.font.italic();
    block.Underline = choice.font.underline();
    block.StrikeOut = choice.font.strikeOut();
    // The colour is stored as a number through numberFromColor; fontOf leaves it out, and
    // NewFontClick gives it to the dialog separately.
    block.Color = ui::numberFromColor(choice.color);
}

} // namespace

TReportFonts::TReportFonts(QWidget* owner, model::OpenDatabase& database,
                           ReportDefinition& definition)
    : QDialog(owner), database_(database) {
    setObjectName("ReportFonts");
    setWindowTitle("Report Fonts");
    QFont font("Arial");
    font.setPixelSize(13);
    setFont(font);

    createRow(0, definition.TitleFont, "Titles Font", TitleFontLabel, "TitleFontLabel", TitleFont,
              "TitleFont", TitleFontButton, "TitleFontButton");
    createRow(1, definition.ColumnFont, "Column Header Font", ColumnFontLabel, "ColumnFontLabel",
              ColumnFont, "ColumnFont", ColumnFontButton, "ColumnFontButton");
    createRow(2, definition.BodyFont, "Report Body Font", BodyFontLabel, "BodyFontLabel", BodyFont,
              "BodyFont", BodyFontButton, "BodyFontButton");
    createRow(3, definition.FootnoteFont, "Footnote Font", FootnoteFontLabel, "FootnoteFontLabel",
              FootnoteFont, "FootnoteFont", FootnoteFontButton, "FootnoteFontButton");

    OkButton = named(new QPushButton("&Ok", this), "OkButton");
    OkButton->setDefault(true);
    OkButton->setGeometry(165, RowTop + 4 * RowStep + 6, 90, 28);
    connect(OkButton, &QPushButton::clicked, this, &TReportFonts::accept);
    resize(420, RowTop + 4 * RowStep + 46);

    MyFontDialog.smallestSize = SmallestReportFont;
    MyFontDialog.largestSize = LargestReportFont;
    MyFontDialog.owner = this;
}

void TReportFonts::createRow(int index, FontBlock& block, const char* caption, QLabel*& label,
                             const char* labelName, QLineEdit*& box, const char* boxName,
                             QPushButton*& button, const char* buttonName) {
    const int top = RowTop + index * RowStep;
    label = named(new QLabel(caption, this), labelName);
    label->setGeometry(12, top + 3, 136, 20);
    box = named(new QLineEdit(fontBoxText(block), this), boxName);
    box->setReadOnly(true);
    box->setGeometry(150, top, 162, 26);
    button = named(new QPushButton("New Font", this), buttonName);
    button->setAutoDefault(false);
    button->setGeometry(320, top, 88, 26);
    connect(button, &QPushButton::clicked, this,
            [this, row = FontRow{&block, box}] { NewFontClick(row); });
}

void TReportFonts::showEvent(QShowEvent* event) {
    // Placement and colours are applied only for shows the program asks for, not for ones the
    // window system sends on its own.
    if (!event->spontaneous()) {
        ui::PresentDialog(*this, database_);
        SetColors();
    }
    QDialog::showEvent(event);
}

void TReportFonts::SetColors() {
    ui::SetColors(
        database_.settings.colorSets[model::ReportColorSet],
        {.window = this,
         .majorTitles = {TitleFontLabel, ColumnFontLabel, BodyFontLabel, FootnoteFontLabel},
         .edits = {TitleFont, ColumnFont, BodyFont, FootnoteFont}});
}

void TReportFonts::NewFontClick(const FontRow& row) {
    MyFontDialog.initial = fontOf(*row.block);
    // A colour number that colorFromNumber cannot convert starts the dialog on black.
    MyFontDialog.color = ui::colorFromNumber(row.block->Color).value_or(QColor(Qt::black));
    // A cancelled font dialog gives no choice and leaves both block and box unchanged.
    if (const std::optional<forms::FontChoice> choice = forms::runFontChoiceDialog(MyFontDialog)) {
        takeChoice(*row.block, *choice);
        row.box->setText(fontBoxText(*row.block));
    }
}

} // namespace reports
