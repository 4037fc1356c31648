#pragma once

#include "model/OpenDatabase.h"
#include "ui/ViewerColumns.h"

#include <QDialog>

class QCheckBox;
class QCloseEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QTabWidget;
class QTableWidget;

namespace ui {

// The viewer configuration: the viewer's titles, look, shown fields, widths, order and the
// field name table on six tabs. Check boxes, alignment, fonts and colours change the settings at
// once; the four grids go into the settings when the window closes, which it refuses while two
// fields share a name. The caller applies the settings to the viewer afterwards.
class TViewConfig : public QDialog {
    Q_OBJECT

public:
    TViewConfig(QWidget* owner, model::OpenDatabase& database);

    // Esc closes the window as "E&xit" does, with the same check and the same storing.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createTitlePage();
    void createLookPage();
    void createShowPage();
    void createWidthsPage();
    void createOrderPage();
    void createNamesPage();
    QTableWidget* createGrid(QWidget* page, const char* name, const QStringList& titles,
                             const QRect& geometry);
    void connectControls();

    void FormCreate();
    void FormShow();
    void SetColors();
    void showFonts();
    void showColors();
    void showAlignment();
    void fillGrids();
    void fillOrderGrid(const FieldNumbers& order);

    void ShowGridTitleClick();
    void ColumnLinesClick();
    void RowLinesClick();
    void RowIndicatorClick();
    void FieldEditingClick();
    void TitleLeftClick();
    void TitleCenterClick();
    void TitleRightClick();
    void TitleFontButtonClick();
    void NewFontButtonClick();
    void Button1Click();
    void NewColorBUttonClick();
    void FieldsToDisplayDblClick();
    void OrderUpClick();
    void OrderDownClick();
    void OrderDefaultsClick();
    void ExitButtonClick();
    void HelpButtonClick();
    bool FormCloseQuery();
    void FormClose();

    void chooseFont(model::FontSpec& font, QLineEdit* description);
    void chooseColor(std::int32_t& color, QFrame* sample);
    void swapOrderRows(int row, int other);
    FieldTexts gridColumn(const QTableWidget* grid, int column) const;

    model::OpenDatabase& database_;
    model::Settings& settings_;
    bool closing_ = false;

    QTabWidget* MyTabbedPage = nullptr;
    QPushButton* ExitButton = nullptr;
    QPushButton* HelpButton = nullptr;

    // "&Title"
    QWidget* TitlePage = nullptr;
    QCheckBox* ShowGridTitle = nullptr;
    QGroupBox* TitleFontBox = nullptr;
    QLineEdit* TitleFont = nullptr;
    QPushButton* TitleFontButton = nullptr;
    QGroupBox* BackgroundBox = nullptr;
    QFrame* TitleShape = nullptr;
    QPushButton* Button1 = nullptr;
    QGroupBox* AlignmentBox = nullptr;
    QRadioButton* TitleLeft = nullptr;
    QRadioButton* TitleCenter = nullptr;
    QRadioButton* TitleRight = nullptr;

    // "&Look and Feel"
    QWidget* LookPage = nullptr;
    QGroupBox* GridOptionsBox = nullptr;
    QCheckBox* ColumnLines = nullptr;
    QCheckBox* RowLines = nullptr;
    QCheckBox* RowIndicator = nullptr;
    QCheckBox* FieldEditing = nullptr;
    QGroupBox* CellColorBox = nullptr;
    QFrame* CellColorShape = nullptr;
    QPushButton* NewColorBUtton = nullptr;
    QGroupBox* CellFontBox = nullptr;
    QLineEdit* GridFont = nullptr;
    QPushButton* NewFontButton = nullptr;

    // "Fields to &Show", "Field &Widths", "Field &Order", "Field &Names"
    QWidget* ShowPage = nullptr;
    QLabel* ShowNote = nullptr;
    QTableWidget* FieldsToDisplay = nullptr;
    QWidget* WidthsPage = nullptr;
    QTableWidget* FieldWidthGrid = nullptr;
    QWidget* OrderPage = nullptr;
    QTableWidget* FieldOrderGrid = nullptr;
    QLabel* OrderLabel1 = nullptr; // "Field"
    QLabel* OrderLabel2 = nullptr; // "Ordering"
    QPushButton* OrderUp = nullptr;
    QPushButton* OrderDown = nullptr;
    QPushButton* OrderDefaults = nullptr;
    QWidget* NamesPage = nullptr;
    QTableWidget* FieldNameGrid = nullptr;
};

} // namespace ui
