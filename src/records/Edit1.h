#pragma once

#include "model/EditorMode.h"
#include "model/OpenDatabase.h"
#include "platform/dbase/Table.h"
#include "ui/Dimensions.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;

namespace forms {
class MaskEdit;
}

namespace records {

// The record editor: one item's 22 fields on four pages, where items are added, edited and
// copied. It checks dates and amounts before it writes anything, keeps the Worth totals, asks
// before typed input is lost and feeds new entries into the data lists. It works on the open
// database's table and lists only. One instance lives from start-up to the end, hidden between
// uses.
class TMyEdit : public QDialog {
    Q_OBJECT

public:
    TMyEdit(QWidget* owner, model::OpenDatabase& database);

    // Shows the editor modally for a new item, the current item or a copy of it.
    int ShowModal(model::EditorMode mode);
    model::EditorMode editorMode() const { return mode_; }

    void LoadInData();
    void SaveValues();
    bool ValuesChanged() const;
    bool DoUpdate();
    void DoAnUpdate();
    void DoUpdateAndExit();
    void DoExit();
    void DoClear();
    void MenuNewClick();
    void MenuCopyRecordClick();
    void DoPreviousRecord();
    void DoNextRecord();
    void CalcTotals();

    // The lists of the open database, with what went wrong told to the user.
    void LoadAllList();
    void SaveAllLists();
    void AddToList(QComboBox* box, model::DataList list);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One box of the change snapshot: its text is cut to `length` when the snapshot is taken.
    struct SnapshotBox {
        QWidget* box;
        int length;
    };
    // What a date box showed when its date was loaded, so that an untouched box keeps the
    // stored date even where a two-digit year could read otherwise.
    struct LoadedDate {
        QString text;
        std::optional<dbase::Date> date;
    };
    enum class Page { Description = 0, Worth = 1, Warranty = 2, Other = 3 };
    enum class Move { Previous, Next };

    void createMenu();
    void createButtons();
    void createDescriptionPage(QWidget* page);
    void createWorthPage(QWidget* page);
    void createWarrantyPage(QWidget* page);
    void createOtherPage(QWidget* page);
    void setLengthLimits();
    void connectControls();
    void setBrowseMode();
    void limitTyping(QLineEdit* box, int length);
    void fillListBox(model::DataList list);
    QComboBox* boxOf(model::DataList list) const;

    void FormShow();
    void SetColors();
    void setCaptions();
    void showCurrentRecord();
    void setHeadings();
    void ItemExit();
    void CostExit();
    void ValueExit();
    void RepCostExit();
    void QuantityExit();
    void amountExit(QLineEdit* box);
    void FormKeyPress(QWidget* focused);
    bool isMenuShortcut(const QKeyEvent& key) const;
    int pageOf(const QWidget* box) const;
    QLineEdit* clipboardEdit() const;
    void MenuCutClick();
    void MenuCopyClick();
    void MenuPasteClick();
    void MenuDeleteClick();
    void MenuHelpClick();
    void MenuPrintRecordClick();
    void BlankWarDateClick();
    void BlankPurchDateClick();
    void FormClose();

    // DoUpdate's parts.
    bool checkDate(forms::MaskEdit* box, const QString& message);
    bool checkAmount(QLineEdit* box, const char* field, const QString& message);
    bool checkQuantity();
    void refuse(const QString& message, Page page, QWidget* box);
    void addToLists();
    bool postRecord();
    void writeFields();
    std::optional<dbase::Date> dateToWrite(forms::MaskEdit* box, const LoadedDate& loaded) const;
    void rememberDates();

    // Yes, No or Cancel; browse mode never asks and goes on as for No.
    int askBeforeLosing(const QString& text);
    void moveRecord(Move move);
    QString boxText(const QWidget* box) const;
    void showText(QLineEdit* box, const QString& text);
    QString fieldText(const char* field) const;
    int fieldIndex(const char* field) const;
    QString fieldName(int number) const;
    void turnTo(Page page);

    model::OpenDatabase& database_;
    model::EditorMode mode_ = model::EditorMode::None;
    // The record the boxes show while editing; it stays the same record even where the search
    // in force hides it after an update.
    dbase::Table::Bookmark record_ = 0;
    ui::DimensionRecord dimensions_;
    std::vector<SnapshotBox> snapshotBoxes_;
    QStringList snapshot_;
    bool snapshotWarranty_ = false;
    LoadedDate loadedWarDate_;
    LoadedDate loadedPurchDate_;
    // Enter moves along this chain of boxes.
    std::vector<QWidget*> enterChain_;
    // The longest text each box takes from the keyboard; a longer value from the table is shown
    // whole.
    QHash<QLineEdit*, int> typingLimits_;

    QMenuBar* MainMenu = nullptr;
    QMenu* MenuFile = nullptr;
    QAction* MenuNew = nullptr;
    QAction* MenuCopyRecord = nullptr;
    QAction* MenuClear = nullptr;
    QAction* MenuUpdate = nullptr;
    QAction* MenuUpdateExit = nullptr;
    QAction* MenuPrintRecord = nullptr;
    QAction* MenuPrevious = nullptr;
    QAction* MenuNext = nullptr;
    QAction* MenuExit = nullptr;
    QMenu* MenuEdit = nullptr;
    QAction* MenuCut = nullptr;
    QAction* MenuCopy = nullptr;
    QAction* MenuPaste = nullptr;
    QAction* MenuDelete = nullptr;
    QAction* MenuHelp = nullptr;

    QTabWidget* MyTabbedNoteBook = nullptr;

    QLineEdit* Item = nullptr;
    QComboBox* Brand = nullptr;
    QLineEdit* Model = nullptr;
    QLineEdit* Serial = nullptr;
    QLineEdit* IDMarks = nullptr;
    QLineEdit* Comments = nullptr;
    QComboBox* Category = nullptr;
    QComboBox* Location = nullptr;
    QComboBox* TheOwner = nullptr;
    QLabel* ItemLabel = nullptr;
    QLabel* BrandLabel = nullptr;
    QLabel* ModelLabel = nullptr;
    QLabel* SerialLabel = nullptr;
    QLabel* IDMarksLabel = nullptr;
    QLabel* CommentsLabel = nullptr;
    QLabel* CategoryLabel = nullptr;
    QLabel* LocationLabel = nullptr;
    QLabel* OwnerLabel = nullptr;

    QLabel* WorthItem = nullptr;
    QLineEdit* Quantity = nullptr;
    QLineEdit* Value = nullptr;
    QLineEdit* Cost = nullptr;
    QLineEdit* RepCost = nullptr;
    QLabel* QuantityLabel = nullptr;
    QLabel* ValueLabel = nullptr;
    QLabel* CostLabel = nullptr;
    QLabel* RepCostLabel = nullptr;
    QLabel* TotLabel = nullptr;
    QLabel* TotValueLabel = nullptr;
    QLabel* TotCostLabel = nullptr;
    QLabel* TotRepCostLabel = nullptr;

    QLabel* WarrantyItem = nullptr;
    QCheckBox* Warranty = nullptr;
    forms::MaskEdit* WarDate = nullptr;
    QPushButton* BlankWarDate = nullptr;
    QLineEdit* WarNotes = nullptr;
    forms::MaskEdit* PurchDate = nullptr;
    QPushButton* BlankPurchDate = nullptr;
    QComboBox* Bought = nullptr;
    QLabel* WarDateLabel = nullptr;
    QLabel* WarNotesLabel = nullptr;
    QLabel* PurchDateLabel = nullptr;
    QLabel* BoughtLabel = nullptr;

    QLabel* OtherItem = nullptr;
    std::array<QLineEdit*, 4> UserDef{}; // UserDef1 to UserDef4
    std::array<QLabel*, 4> UserDefLab{}; // UserDef1Lab, UserDef2Lab, userDef3Lab, UserDef4Lab

    QPushButton* UpdateExitButton = nullptr;
    QPushButton* UpdateButton = nullptr;
    QPushButton* ClearButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* PrevButton = nullptr;
    QPushButton* NextButton = nullptr;
};

} // namespace records
