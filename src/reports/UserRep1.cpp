// The report definition editor's window: its controls, its showing, and the handlers that change
// the work record while it is open (width, fonts, grouping, line count, the layout designer).
#include "reports/UserRep1.h"

#include "model/HelpFile.h"
#include "platform/forms/AnsiText.h"
#include "platform/forms/HelpViewer.h"
#include "platform/forms/MessageBox.h"
#include "reports/RepFonts.h"
#include "reports/UserRep2.h"
#include "reports/UserRepRules.h"
#include "ui/Presentation.h"
#include "ui/WindowColors.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace reports {
namespace {

// Used both as each box's maximum length and as the cut on the converted text, so a name never
// outgrows the record's field.
constexpr int NameLength = static_cast<int>(ReportNameCapacity);
constexpr int TitleLength = static_cast<int>(TitleCapacity);
// Two digits allow up to 99 to be typed; the 0 to 12 range is checked on exit and on save.
constexpr int NumLinesLength = 2;
constexpr int MarginLength = 5;

// Sets the object name and returns the same pointer with its own type, so a widget is created and
// named in one expression.
template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QFont arial(int pixels, bool bold = false) {
    QFont font("Arial");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

TUserReport::TUserReport(QWidget* owner, model::OpenDatabase& database,
                         ReportDefinition& reportWork, bool newReport,
                         std::optional<std::size_t> recordIndex)
    : QDialog(owner), database_(database), reportWork_(reportWork), newReport_(newReport),
      recordIndex_(recordIndex) {
    setObjectName("UserReport");
    setWindowTitle("Report Definition");
    setFont(arial(13));
    // Controls must exist before connectControls, which connects their pointers.
    createControls();
    connectControls();
    resize(604, 444);
}

void TUserReport::createControls() {
    const auto heading = [this](const char* name, const QString& caption, int x, int y) {
        QLabel* label = named(new QLabel(caption, this), name);
        label->setFont(arial(14, true));
        label->setGeometry(x, y, 200, 20);
        return label;
    };
    const auto edit = [this](const char* name, int length, const QRect& place) {
        QLineEdit* box = named(new QLineEdit(this), name);
        box->setMaxLength(length);
        box->setGeometry(place);
        return box;
    };
    ReportNameLabel = heading("ReportNameLabel", "Report Name", 10, 8);
    ReportName = edit("ReportName", NameLength, {10, 30, 280, 24});

    ReportWidthLabel = heading("ReportWidthLabel", "Report Width", 10, 62);
    Chars90 = named(new QRadioButton("90 Chars", this), "Chars90");
    Chars90->setGeometry(18, 84, 88, 20);
    Chars120 = named(new QRadioButton("120 Chars", this), "Chars120");
    Chars120->setGeometry(108, 84, 92, 20);
    Chars150 = named(new QRadioButton("150 Chars", this), "Chars150");
    Chars150->setGeometry(202, 84, 92, 20);

    ReportFontLabel = heading("ReportFontLabel", "Report Fonts", 10, 112);
    createFontRows();

    ReportTitleLabel = heading("ReportTitleLabel", "Report Titles", 10, 286);
    Title1 = edit("Title1", TitleLength, {10, 308, 280, 24});
    Title2 = edit("Title2", TitleLength, {10, 336, 280, 24});
    Title3 = edit("Title3", TitleLength, {10, 364, 280, 24});

    MiscLabel = heading("MiscLabel", "Miscellaneous", 310, 8);
    createOptions();

    NumLinesLabel = named(new QLabel("Number of Lines", this), "NumLinesLabel");
    NumLinesLabel->setGeometry(318, 153, 116, 20);
    NumLines = edit("NumLines", NumLinesLength, {440, 150, 40, 24});

    MarginsLabel = named(new QLabel("Margins (in inches)", this), "MarginsLabel");
    MarginsLabel->setGeometry(318, 184, 200, 20);
    // Captures by reference to reach the edit lambda; each label sits 3 px below its box's top so
    // the texts line up, and the box starts 54 px to its right.
    const auto margin = [&](QLabel*& label, const char* labelName, const QString& caption,
                            QLineEdit*& box, const char* boxName, int x, int y) {
        label = named(new QLabel(caption, this), labelName);
        label->setGeometry(x, y + 3, 50, 20);
        box = edit(boxName, MarginLength, {x + 54, y, 52, 24});
    };
    margin(TopLabel, "TopLabel", "Top", TopMargin, "TopMargin", 326, 206);
    margin(BottomLabel, "BottomLabel", "Bottom", BottomMargin, "BottomMargin", 450, 206);
    margin(LeftLabel, "LeftLabel", "Left", LeftMargin, "LeftMargin", 326, 236);
    margin(RightLabel, "RightLabel", "Right", RightMargin, "RightMargin", 450, 236);

    ReportContentLabel = heading("ReportContentLabel", "Report Content", 310, 286);
    SpecifyButton = named(new QPushButton("&Specify Report Content", this), "SpecifyButton");
    // Every editor button has autoDefault off and none is the default, so Enter in a box presses
    // no button.
    SpecifyButton->setAutoDefault(false);
    SpecifyButton->setGeometry(318, 308, 240, 28);

    createButtons();
}

void TUserReport::createFontRows() {
    const auto row = [this](QLabel*& label, const char* labelName, const QString& caption,
                            QLineEdit*& box, const char* boxName, int y) {
        label = named(new QLabel(caption, this), labelName);
        label->setGeometry(18, y + 3, 116, 20);
        box = named(new QLineEdit(this), boxName);
        // Read-only: these texts change only through Set Fonts, after which showFonts rereads
        // them.
        box->setReadOnly(true);
        box->setGeometry(136, y, 154, 24);
    };
    row(TitleLineLabel, "TitleLineLabel", "Title Line", TitleLineFont, "TitleLineFont", 134);
    row(ColumnHeaderLabel, "ColumnHeaderLabel", "Column Header", ColumnHeaderFont,
        "ColumnHeaderFont", 162);
    row(RepBodyDataLabel, "RepBodyDataLabel", "Report Body Data", RepBodyDataFont,
        "RepBodyDataFont", 190);
    row(FootnoteLabel, "FootnoteLabel", "Footnote", FootnoteFont, "FootnoteFont", 218);
    SetFonts = named(new QPushButton("&Set Fonts", this), "SetFonts");
    SetFonts->setAutoDefault(false);
    SetFonts->setGeometry(136, 248, 154, 28);
}

void TUserReport::createOptions() {
    const auto check = [this](const char* name, const QString& caption, int x, int row) {
        QCheckBox* box = named(new QCheckBox(caption, this), name);
        // Rows are 22 px apart from y 32; row 3 gives y 98. The right column, at x 450, is 150
        // wide for its longer captions, and the left one is 130.
        box->setGeometry(x, 32 + row * 22, x < 450 ? 130 : 150, 20);
        return box;
    };
    ColumnHeaders = check("ColumnHeaders", "Column Headers", 318, 0);
    PageNumbers = check("PageNumbers", "Page Numbers", 318, 1);
    DateOnPage = check("DateOnPage", "Date On Pages", 318, 2);
    LandOrient = check("LandOrient", "Print Landscape", 318, 3);
    UseTotals = check("UseTotals", "Use Totals", 318, 4);
    HorzLines = check("HorzLines", "Horizontal Lines", 450, 0);
    VertLines = check("VertLines", "Vertical Lines", 450, 1);
    Level1Group = check("Level1Group", "Group by Level 1 Sort", 450, 2);
    Level2Group = check("Level2Group", "Group by Level 2 Sort", 450, 3);
}

void TUserReport::createButtons() {
    const auto button = [this](const char* name, const QString& caption, int index) {
        QPushButton* result = named(new QPushButton(caption, this), name);
        result->setAutoDefault(false);
        // Buttons are 100 px wide at a 120 px step: index 0 at x 72, index 3 at x 432.
        result->setGeometry(72 + index * 120, 404, 100, 28);
        return result;
    };
    UpdateButton = button("UpdateButton", "&Update", 0);
    DeleteButton = button("DeleteButton", "&Delete", 1);
    HelpButton = button("HelpButton", "&Help", 2);
    CancelButton = button("CancelButton", "&Cancel", 3);
}

void TUserReport::connectControls() {
    connect(Chars90, &QRadioButton::clicked, this, &TUserReport::Chars90Click);
    connect(Chars120, &QRadioButton::clicked, this, &TUserReport::Chars120Click);
    connect(Chars150, &QRadioButton::clicked, this, &TUserReport::Chars150Click);
    connect(SetFonts, &QPushButton::clicked, this, &TUserReport::SetFontsClick);
    connect(Level1Group, &QCheckBox::clicked, this, &TUserReport::Level1GroupClick);
    connect(SpecifyButton, &QPushButton::clicked, this, &TUserReport::SpecifyButtonClick);
    connect(UpdateButton, &QPushButton::clicked, this, &TUserReport::UpdateButtonClick);
    connect(DeleteButton, &QPushButton::clicked, this, &TUserReport::DeleteButtonClick);
    connect(HelpButton, &QPushButton::clicked, this, &TUserReport::HelpButtonClick);
    // Handlers such as NumLinesExit, changeWidth, Set Fonts and the designer have already written
    // into reportWork_; reject leaves those changes in the caller's record.
    connect(CancelButton, &QPushButton::clicked, this, &TUserReport::reject);
    // Only these six boxes are watched, and eventFilter treats every watched box except ReportName
    // as the line count.
    for (QLineEdit* box : {ReportName, NumLines, TopMargin, BottomMargin, LeftMargin, RightMargin})
        box->installEventFilter(this);
}

bool TUserReport::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == ReportName) {
            // A new report's name reaches the record only through SaveOutVars or
            // SpecifyButtonClick.
            if (!newReport_)
                ReportNameExit();
        } else {
            // Runs when any of the five other boxes loses focus, margin boxes included.
            NumLinesExit();
        }
    }
    // The filter only observes, so the box still receives its focus-out event.
    return QDialog::eventFilter(watched, event);
}

void TUserReport::showEvent(QShowEvent* event) {
    // FormShow reloads every control from the record, so a window the system restores keeps what
    // was typed.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TUserReport::FormShow() {
    ui::PresentDialog(*this, database_);
    // 1
    const ReportDefinition& work = reportWork_;
    ReportName->setText(forms::fromAnsi(work.ReportName));
    // radioFor maps any width other than the wide and medium ones to Chars90.
    shownWidth_ = shownReportWidth(work.ReportWidth);
    radioFor(shownWidth_)->setChecked(true);
    showFonts();
    Title1->setText(forms::fromAnsi(work.Title1));
    Title2->setText(forms::fromAnsi(work.Title2));
    Title3->setText(forms::fromAnsi(work.Title3));
    ColumnHeaders->setChecked(work.ColumnHeaders);
    PageNumbers->setChecked(work.PageNumbers);
    DateOnPage->setChecked(work.DateOnPage);
    LandOrient->setChecked(work.LandOrient);
    HorzLines->setChecked(work.HorzLines);
    VertLines->setChecked(work.VertLines);
    Level1Group->setChecked(work.Level1Group);
    UseTotals->setChecked(work.UseTotals);
    NumLines->setText(QString::number(work.NumLines));
    TopMargin->setText(marginText(work.TopMargin));
    BottomMargin->setText(marginText(work.BottomMargin));
    LeftMargin->setText(marginText(work.LeftMargin));
    RightMargin->setText(marginText(work.RightMargin));
    // ReportNameExit (Delete's state), the rename question and the record checks of saving and
    // deleting all compare against this name.
    openingName_ = work.ReportName;
    // 2
    Level2Group->setChecked(work.Level1Group && work.Level2Group);
    Level2Group->setEnabled(work.Level1Group);
    // 3
    enableOneLineOptions(work.NumLines);
    // 4
    DeleteButton->setEnabled(!newReport_);
    // 5
    ReportName->setFocus();
    SetColors();
}

void TUserReport::SetColors() {
    ui::SetColors(
        database_.settings.colorSets[model::ReportColorSet],
        {.window = this,
         .majorTitles = {ReportNameLabel, ReportWidthLabel, ReportFontLabel, ReportTitleLabel,
                         MiscLabel, ReportContentLabel},
         .minorTitles = {NumLinesLabel, MarginsLabel, TopLabel, BottomLabel, RightLabel, LeftLabel,
                         TitleLineLabel, ColumnHeaderLabel, RepBodyDataLabel, FootnoteLabel},
         .edits = {ReportName, Title1, Title2, Title3, TitleLineFont, ColumnHeaderFont,
                   RepBodyDataFont, FootnoteFont, NumLines, TopMargin, BottomMargin, LeftMargin,
                   RightMargin},
         .radios = {Chars90, Chars120, Chars150},
         .checks = {ColumnHeaders, PageNumbers, DateOnPage, LandOrient, HorzLines, VertLines,
                    Level1Group, Level2Group, UseTotals}});
}

void TUserReport::showFonts() {
    TitleLineFont->setText(fontBoxText(reportWork_.TitleFont));
    ColumnHeaderFont->setText(fontBoxText(reportWork_.ColumnFont));
    RepBodyDataFont->setText(fontBoxText(reportWork_.BodyFont));
    FootnoteFont->setText(fontBoxText(reportWork_.FootnoteFont));
}

// Column headers and ruled lines act only on one-line reports.
void TUserReport::enableOneLineOptions(int lineCount) {
    // Called with the count as typed, so an out-of-range count such as 15 also disables them.
    const bool oneLine = lineCount < 2;
    for (QCheckBox* box : {ColumnHeaders, HorzLines, VertLines})
        box->setEnabled(oneLine);
}

int TUserReport::radioWidth() const {
    // Checked widest first; with no radio checked the width is the narrow one.
    if (Chars150->isChecked())
        return WideWidth;
    if (Chars120->isChecked())
        return MediumWidth;
    return NarrowWidth;
}

QRadioButton* TUserReport::radioFor(int width) const {
    return width == WideWidth ? Chars150 : width == MediumWidth ? Chars120 : Chars90;
}

void TUserReport::warn(const QString& text, const QString& title) {
    forms::showMessage(
        {text, title, forms::Ok, forms::MessageIcon::Warning, forms::Ok, true, this});
}

void TUserReport::ReportNameExit() {
    // Delete is offered only while the box holds the name the record had when the editor opened.
    reportWork_.ReportName = forms::toAnsi(ReportName->text().trimmed()).substr(0, NameLength);
    DeleteButton->setEnabled(reportWork_.ReportName == openingName_);
}

// A count outside 0 to 12 stays in the box, where "&Update" and "&Specify Report Content" refuse
// it, and never reaches the work record.
void TUserReport::NumLinesExit() {
    // The box is rewritten as the number that was read, and the one-line options follow that
    // number even when it is out of range.
    const int count = readWholeNumber(NumLines->text());
    if (lineCountInRange(count))
        reportWork_.NumLines = static_cast<std::int16_t>(count);
    NumLines->setText(QString::number(count));
    enableOneLineOptions(count);
}

// Unlike NumLinesExit, warns and moves focus back to the box; only a count in range is written.
bool TUserReport::NumLinesOk() {
    const int count = readWholeNumber(NumLines->text());
    if (!lineCountInRange(count)) {
        warn("Number of lines must be in range of 0 to 12.  Please correct.", "Notice");
        NumLines->setFocus();
        return false;
    }
    reportWork_.NumLines = static_cast<std::int16_t>(count);
    NumLines->setText(QString::number(count));
    return true;
}

void TUserReport::Level1GroupClick() {
    // Unchecking Level 1 disables Level 2 without unchecking it; saving ANDs the two, so Level 2
    // is then ignored.
    Level2Group->setEnabled(Level1Group->isChecked());
}

void TUserReport::Chars90Click() {
    changeWidth(NarrowWidth);
}

void TUserReport::Chars120Click() {
    changeWidth(MediumWidth);
}

void TUserReport::Chars150Click() {
    changeWidth(WideWidth);
}

void TUserReport::changeWidth(int width) {
    // A click on the radio that is already checked changes nothing.
    if (width == shownWidth_)
        return;
    // 1
    if (const std::optional<QString> question = widthQuestion(shownWidth_, width)) {
        const int answer = forms::showMessage({*question, "Warning", forms::Yes | forms::No,
                                               forms::MessageIcon::Error, forms::No, true, this});
        if (answer != forms::Yes) {
            radioFor(shownWidth_)->setChecked(true);
            return;
        }
    }
    // 2 to 4: the lines as the box counts them now, even before the count is checked.
    shownWidth_ = width;
    switchReportWidth(reportWork_, width, readWholeNumber(NumLines->text()));
    // Only the body font box is refreshed after the width switch.
    RepBodyDataFont->setText(fontBoxText(reportWork_.BodyFont));
    // 5
    if (const std::optional<QString> notice = widthNotice(width))
        warn(*notice, "Notice");
}

void TUserReport::SetFontsClick() {
    {
        // In its own scope, so the fonts dialog is gone before showFonts rereads the four fonts
        // from reportWork_, which the dialog was given.
        TReportFonts fonts(this, database_, reportWork_);
        fonts.exec();
    }
    showFonts();
}

void TUserReport::SpecifyButtonClick() {
    // The designer opens only with a line count in range, which NumLinesOk has already written to
    // the record.
    if (!NumLinesOk())
        return;
    // The designer's title shows the name as typed, saved or not.
    reportWork_.ReportName = forms::toAnsi(ReportName->text().trimmed()).substr(0, NameLength);
    // Width and totals come from the radios and the check box, so unsaved choices reach the
    // designer.
    TRepLayout layout(this, database_, reportWork_, radioWidth(), UseTotals->isChecked());
    layout.exec();
}

void TUserReport::HelpButtonClick() {
    forms::showHelpKeyword(this, model::helpFilePath(database_.program.programFolder),
                           "User Defined Reports");
}

} // namespace reports
