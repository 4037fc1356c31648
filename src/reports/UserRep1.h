#pragma once

#include "model/OpenDatabase.h"
#include "reports/ReportRecord.h"

#include <QDialog>

#include <cstddef>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace reports {

// The report definition editor: name, width, fonts, titles, page options, margins, line count
// and grouping of the definition in the report work record, the layout designer for its lines,
// and saving or deleting it in "PNHOLD.URP". Created for one new or changed definition.
class TUserReport : public QDialog {
    Q_OBJECT

public:
    // A new definition has no record index; a changed one is the record at recordIndex.
    TUserReport(QWidget* owner, model::OpenDatabase& database, ReportDefinition& reportWork,
                bool newReport, std::optional<std::size_t> recordIndex);

    // After the editor has closed: whether it saved or deleted a definition (the chooser's list
    // is then out of date), and the record a save left the definition at.
    bool fileChanged() const { return fileChanged_; }
    std::optional<std::size_t> savedIndex() const { return savedIndex_; }

    // The named operations of the editor, run by its controls.
    void UpdateButtonClick();
    void DeleteButtonClick();
    void SaveOutVars();
    bool NumLinesOk();
    void NumLinesExit();
    void ReportNameExit();
    void Chars90Click();
    void Chars120Click();
    void Chars150Click();
    void SetFontsClick();
    void SpecifyButtonClick();
    void Level1GroupClick();
    void HelpButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createFontRows();
    void createOptions();
    void createButtons();
    void connectControls();
    void FormShow();
    void SetColors();
    void showFonts();
    void enableOneLineOptions(int lineCount);
    int radioWidth() const;
    QRadioButton* radioFor(int width) const;
    void changeWidth(int width);
    bool marginsOk();
    void warn(const QString& text, const QString& title);
    // Before an overwrite: the record must still be the one opened, or the user chooses.
    enum class OverwriteAnswer { Overwrite, SaveAsNew, Back };
    OverwriteAnswer overwriteCheck(const std::string& programFolder);

    model::OpenDatabase& database_;
    ReportDefinition& reportWork_;
    bool newReport_;
    std::optional<std::size_t> recordIndex_;
    std::string openingName_;
    int shownWidth_ = 90; // the width the radios show
    bool fileChanged_ = false;
    std::optional<std::size_t> savedIndex_;

    QLabel* ReportNameLabel = nullptr;
    QLineEdit* ReportName = nullptr;
    QLabel* ReportWidthLabel = nullptr;
    QRadioButton* Chars90 = nullptr;
    QRadioButton* Chars120 = nullptr;
    QRadioButton* Chars150 = nullptr;
    QLabel* ReportFontLabel = nullptr;
    QLabel* TitleLineLabel = nullptr;
    QLineEdit* TitleLineFont = nullptr;
    QLabel* ColumnHeaderLabel = nullptr;
    QLineEdit* ColumnHeaderFont = nullptr;
    QLabel* RepBodyDataLabel = nullptr;
    QLineEdit* RepBodyDataFont = nullptr;
    QLabel* FootnoteLabel = nullptr;
    QLineEdit* FootnoteFont = nullptr;
    QPushButton* SetFonts = nullptr;
    QLabel* ReportTitleLabel = nullptr;
    QLineEdit* Title1 = nullptr;
    QLineEdit* Title2 = nullptr;
    QLineEdit* Title3 = nullptr;
    QLabel* MiscLabel = nullptr;
    QCheckBox* ColumnHeaders = nullptr;
    QCheckBox* PageNumbers = nullptr;
    QCheckBox* DateOnPage = nullptr;
    QCheckBox* LandOrient = nullptr;
    QCheckBox* UseTotals = nullptr;
    QCheckBox* HorzLines = nullptr;
    QCheckBox* VertLines = nullptr;
    QCheckBox* Level1Group = nullptr;
    QCheckBox* Level2Group = nullptr;
    QLabel* NumLinesLabel = nullptr;
    QLineEdit* NumLines = nullptr;
    QLabel* MarginsLabel = nullptr;
    QLabel* TopLabel = nullptr;
    QLineEdit* TopMargin = nullptr;
    QLabel* BottomLabel = nullptr;
    QLineEdit* BottomMargin = nullptr;
    QLabel* LeftLabel = nullptr;
    QLineEdit* LeftMargin = nullptr;
    QLabel* RightLabel = nullptr;
    QLineEdit* RightMargin = nullptr;
    QLabel* ReportContentLabel = nullptr;
    QPushButton* SpecifyButton = nullptr;
    QPushButton* UpdateButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

} // namespace reports
