#pragma once

#include "find/SortIndex.h"
#include "model/EditorMode.h"
#include "model/OpenDatabase.h"
#include "platform/dbase/Table.h"
#include "platform/forms/FileDialog.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace forms {
class DataSource;
class DbGrid;
class DbNavigator;
class TableModel;
} // namespace forms

namespace reports {
struct ReportDefinition;
class TMyReport;
class TPrintSelect;
} // namespace reports

namespace records {
class TMyEdit;
}

namespace model {
enum class OldRelease;
}

namespace find {
class TMyLocateDialog;
class TMySearch;
} // namespace find

namespace app {

// The main window: owns the open database and hands it to every window it creates, routes
// every command of its menu, speed buttons and lettered buttons, keeps the record count, the
// search indicator and the recent databases, and saves the settings when it closes. Controls
// carry the names of the design so that code and design can be read side by side; they are
// private, and tests find them by object name.
class TMain : public QMainWindow {
    Q_OBJECT

public:
    // How the creation ended: the program block runs the message loop only for Running.
    enum class StartState {
        Running,
        DefaultDatabaseFailed, // MASTER.DBF could not be created: the program ends at once
        NoDatabaseChosen,      // the user cancelled the choice of a usable database
    };

    // arguments: the command line without the program's own name.
    explicit TMain(const QStringList& arguments, QWidget* parent = nullptr);
    ~TMain() override;

    StartState startState() const { return startState_; }
    model::OpenDatabase& database() { return database_; }
    reports::ReportDefinition& reportWork() { return *reportWork_; }
    model::EditorMode editorMode() const { return editorMode_; }

    // The other long-lived windows, created by the program block after this one.
    void setLongLivedWindows(records::TMyEdit* edit, reports::TMyReport* report,
                             find::TMySearch* search, reports::TPrintSelect* printSelect);

    // -- operations -----------------------------------------------------------------------------
    void DisplayCount();
    void EnableEndSearch();
    void DisableEndSearch();
    void SetMenuLastFiles();
    void DoLastFiles(const QString& previousPath, const QString& newPath);
    void DoFileSpecific();
    void SetViewerOptions();
    void SetButtonBar();
    void FormResize();
    int clientWidth() const;
    int clientHeight() const;

    // -- database files -------------------------------------------------------------------------
    bool CheckDBaseFormat(QWidget* owner, const QString& path);
    bool MakeNewDB(const QString& path);
    void OpenSaveFile(const QString& path);
    void MenuUpdateDatabaseClick();

    // -- commands -------------------------------------------------------------------------------
    void DoNew();
    void DoOpen();
    void DoAdd();
    void DoEdit();
    void DoCopy();
    void DoDelete();
    void DoImport();
    void DoExport();
    void DoSearch();
    void DoEndSearch();
    void DoFind();
    void DoFindNext();
    void DoReports();
    void DoViewer();
    void DoBackup();
    void DoRestore();
    void DoSortOrder();
    void MenuSearchReplaceClick();
    void DoHelp();
    void DoExit();

    // -- maintenance (MainWinMaintenance.cpp) ----------------------------------------------------
    void MenuPackClick();
    void MenuRebuildClick();
    void ConvertV2(const QString& path);
    void ConvertV1(const QString& path);

    void MenuSpeedClick();
    void MenuButtonsClick();
    void MenuNoButtonsClick();
    void ViewerGridDblClick();

    // -- data lists (MainWinLists.cpp) ----------------------------------------------------------
    void EditAList(model::DataList list);
    void MenuMaintainBrandClick();
    void MenuMaintainLocationClick();
    void MenuMaintainPurchaseClick();
    void MenuMaintainCategoryClick();
    void MenuMaintainOwnerClick();
    void MenuSaveDefaultsClick();
    void MenuLoadDefaultsClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    model::OpenDatabase database_;
    // Its parts under the names the design gives them.
    dbase::Table& MyTable = database_.MyTable;
    forms::DataSource* const MyDataSource = &database_.MyDataSource;
    model::Settings& settings = database_.settings;
    model::SettingsContext& settingsContext = database_.settingsContext;
    bool browseMode() const { return database_.browseMode(); }

    std::unique_ptr<reports::ReportDefinition> reportWork_;
    model::EditorMode editorMode_ = model::EditorMode::None;
    forms::TableModel* ViewerModel = nullptr;

    forms::FileDialogRequest DataOpenDialog;
    forms::FileDialogRequest DataNewDialog;

    // -- controls -------------------------------------------------------------------------------
    QWidget* ClientArea = nullptr; // the window's client area, below the menu

    QFrame* Bevel1 = nullptr;
    QFrame* Bevel2 = nullptr;
    QFrame* Bevel3 = nullptr;
    QFrame* Bevel4 = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* EditButton = nullptr;
    QPushButton* CopyButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QPushButton* SearchButton = nullptr;
    QPushButton* EndSearchButton = nullptr;
    QPushButton* ReportButton = nullptr;
    QPushButton* ViewerButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* ButtonExit = nullptr;

    QFrame* SpeedPanel = nullptr;
    QToolButton* NewSpeed = nullptr;
    QToolButton* OpenSpeed = nullptr;
    QToolButton* AddSpeed = nullptr;
    QToolButton* EditSpeed = nullptr;
    QToolButton* CopySpeed = nullptr;
    QToolButton* DeleteSpeed = nullptr;
    QToolButton* ImportSpeed = nullptr;
    QToolButton* ExportSpeed = nullptr;
    QToolButton* SearchSpeed = nullptr;
    QToolButton* EndSearchSpeed = nullptr;
    QToolButton* LocateSpeed = nullptr;
    QToolButton* LocateNextSpeed = nullptr;
    QToolButton* ReportSpeed = nullptr;
    QToolButton* ViewerSpeed = nullptr;
    QToolButton* ColorSpeed = nullptr;
    QToolButton* SpeedSetOrder = nullptr;
    QToolButton* HelpSpeed = nullptr;

    QFrame* ViewerBevel = nullptr;
    QLabel* ViewerLabel = nullptr;
    QLabel* SearchOnLabel = nullptr;
    QLabel* CountLabel = nullptr;
    QLabel* Count2Label = nullptr;
    QLabel* NavigatorLabel = nullptr;
    forms::DbNavigator* MyNavigator = nullptr;
    forms::DbGrid* ViewerGrid = nullptr;

    // The drop-down boxes of the list columns, holding the data lists in the cell font; the
    // grid's in-cell editors offer the same lists.
    QComboBox* MyComboBrand = nullptr;
    QComboBox* MyComboLocation = nullptr;
    QComboBox* MyComboCategory = nullptr;
    QComboBox* MyComboOwner = nullptr;
    QComboBox* MyComboBought = nullptr;

    // -- menu MainMenu1 -------------------------------------------------------------------------
    QMenu* MenuFile = nullptr;
    QAction* MenuNew = nullptr;
    QAction* MenuOpen = nullptr;
    QAction* MenuUpdateDatabase = nullptr;
    QAction* MenuBackup = nullptr;
    QAction* MenuRestore = nullptr;
    QAction* MenuPrint = nullptr;
    QAction* MenuExit = nullptr;
    QAction* MenuExitSep = nullptr;
    std::array<QAction*, 5> MenuLastFile{}; // MenuLastFile1 to MenuLastFile5

    QMenu* MenuRecords = nullptr;
    QAction* MenuAdd = nullptr;
    QAction* MenuEdit = nullptr;
    QAction* MenuCopy = nullptr;
    QAction* MenuDelete = nullptr;
    QAction* MenuImport = nullptr;
    QAction* MenuExport = nullptr;

    QMenu* MenuNavigate = nullptr;
    QAction* MenuSearch = nullptr;
    QAction* MenuEndSearch = nullptr;
    QAction* MenuFind = nullptr;
    QAction* MenuFindNext = nullptr;
    QAction* MenuReports = nullptr;
    QAction* MenuViewer = nullptr;

    QMenu* MenuOptions = nullptr;
    QAction* MenuSortOrder = nullptr;
    QMenu* MenuScreenSize = nullptr;
    QAction* N640x480 = nullptr;
    QAction* N800x600 = nullptr;
    QAction* N1024x768 = nullptr;
    QAction* N1280x1024 = nullptr;
    QMenu* MenuAccess = nullptr;
    QAction* MenuSpeed = nullptr;
    QAction* MenuButtons = nullptr;
    QAction* MenuNoButtons = nullptr;
    QMenu* MenuColor = nullptr;
    QAction* MenuMainColor = nullptr;
    QAction* MenuEditColor = nullptr;
    QAction* MenuSearchColor = nullptr;
    QAction* MenuReportColor = nullptr;
    QAction* MenuConfigColor = nullptr;
    QAction* MenuAllColor = nullptr;
    QMenu* MenuMaintain = nullptr;
    QAction* MenuSaveDefaults = nullptr;
    QAction* MenuLoadDefaults = nullptr;
    QAction* MenuMaintainBrand = nullptr;
    QAction* MenuMaintainLocation = nullptr;
    QAction* MenuMaintainPurchase = nullptr;
    QAction* MenuMaintainCategory = nullptr;
    QAction* MenuMaintainOwner = nullptr;
    QMenu* MenuCurrency = nullptr;
    QAction* MenuCurrencyUS = nullptr;
    QAction* MenuCurrencyWin = nullptr;
    QMenu* MenuNumeric = nullptr;
    QAction* MenuNumericUS = nullptr;
    QAction* MenuNumericWin = nullptr;
    QMenu* MenuDateFormat = nullptr;
    QAction* MenuDateLeadingZeros = nullptr;
    std::array<QAction*, 12> MenuDateFormats{}; // MenuDateMDYSlash ... MenuDateDMYDotYr
    QAction* MenuLabelFont = nullptr;
    QAction* MenuEditFont = nullptr;
    QAction* MenuButtonFont = nullptr;

    QMenu* MenuTools = nullptr;
    QAction* MenuSearchReplace = nullptr;
    QAction* MenuRebuild = nullptr;
    QAction* MenuPack = nullptr;

    QMenu* MenuHelp = nullptr;
    QAction* MenuContents = nullptr;
    QAction* MenuTips = nullptr;

    // How a run of the open dialog ended.
    enum class OpenOutcome { Cancelled, Refused, Opened };

    // construction of the controls (MainWinControls.cpp, MainWinMenu.cpp)
    void createControls();
    void createLetteredButtons();
    void createSpeedButtons();
    void createViewer();
    void createMenu();
    void createFileMenu();
    void createRecordsMenu();
    void createNavigateMenu();
    void createOptionsMenu();
    void createToolsAndHelpMenus();
    void connectControls();
    void connectFormatMenus();       // MainWinFormats.cpp
    void connectPresentationMenus(); // MainWinPresentation.cpp
    void setDefaultViewerColumns();

    // creation and closing (MainWinStartup.cpp)
    void FormCreate(const QStringList& arguments);
    bool chooseStartDatabase();
    bool openStartDatabase();
    void chooseScreenFactor();
    void checkFormatItems();
    void decideBrowseMode(bool browse);
    void LoadIntlSettings();
    void CheckForConversion();
    void convertOldRelease(model::OldRelease release, const QString& path);
    void createLocateComponent();
    void FormShow();
    void FormActivate();
    void FormClose();

    // database files (MainWinDatabase.cpp)
    OpenOutcome runOpenDialog();
    void openNamedDatabase(const QString& path);
    bool switchOver(const QString& path, bool newDatabase);
    void switchOverSteps(const QString& path, bool newDatabase);
    // The switch-over to a database a restore has brought back (MainWinMaintenance.cpp);
    // leftFilesReplaced: the settings and lists of the open database were restored too and are
    // not written over.
    bool openRestored(const QString& path, bool leftFilesReplaced);
    // How the sort index "NewIndex" is chosen when a database is opened.
    using IndexChoice = find::SortIndexChoice;
    void selectSortIndex(IndexChoice choice);
    void setDatabasePaths(const QString& path);
    // Closes the open table and names it after the file at path.
    void nameTable(const QString& path);
    // the data lists of the switch-over and the grid's drop-downs (MainWinLists.cpp)
    void SaveAllLists();
    void LoadAllList();
    void LoadDefaultList();
    void connectListMenus();
    void fillGridDropDown(model::DataList list);
    // Shows the record editor for the mode, then the count.
    void runEditor(model::EditorMode mode);

    // The search indicator, the "End Srch" controls and the lettered buttons follow the open
    // database's search-on state.
    void showSearchState(bool on);
    void ApplyFonts();
    void SetColors();

    // -- presentation (MainWinPresentation.cpp) -------------------------------------------------
    void N640x480Click();
    void N800x600Click();
    void N1024x768Click();
    void N1280x1024Click();
    void chooseWindowSize(int width);
    void MenuMainColorClick();
    void MenuEditColorClick();
    void MenuSearchColorClick();
    void MenuReportColorClick();
    void MenuConfigColorClick();
    void MenuAllColorClick();
    void ColorSpeedClick();
    void DoColorConfig(int group);
    void MenuLabelFontClick();
    void MenuEditFontClick();
    void MenuButtonFontClick();
    void chooseControlFont(model::FontSpec& font);
    void MenuTipsClick();
    void showStartupTip();

    // -- display formats (MainWinFormats.cpp) ---------------------------------------------------
    void MenuDateLeadingZerosClick();
    // The twelve date format items: number 1 is MenuDateMDYSlash, 12 MenuDateDMYDotYr.
    void MenuDateFormatClick(int number);
    void MenuCurrencyUSClick();
    void MenuCurrencyWinClick();
    void MenuNumericUSClick();
    void MenuNumericWinClick();
    // The check marks of the three format menus follow the open database's display formats.
    void showFormatChecks();
    // Reads the table's current records again, so the viewer shows its dates in a new format.
    void refreshViewerDates();

    void setBrowseModeControls();
    void setLetteredButtonsEnabled(bool enabled);
    void placeViewerArea(int mode);

    StartState startState_ = StartState::Running;
    bool closed_ = false;
    records::TMyEdit* myEdit_ = nullptr;
    reports::TMyReport* myReport_ = nullptr;
    find::TMySearch* mySearch_ = nullptr;
    find::TMyLocateDialog* MyLocate = nullptr; // the locate component, a child of this window
    reports::TPrintSelect* printSelect_ = nullptr;
    bool startupTipShown_ = false; // the tip of the day comes once per start
};

} // namespace app
