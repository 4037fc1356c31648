#pragma once

#include "model/OpenDatabase.h"
#include "ui/WindowsColor.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QShowEvent;

namespace ui {

// The group number that edits every group's set at once.
inline constexpr int AllColorGroups = 6;

// The colour configuration: edits a working copy of one group's colour set (1 to 5) or of all
// five (6), from the colour buttons or a predefined combination, and shows it on its own
// samples. "&Ok" copies the working set into the group's set, or into all five.
class TColorConfig : public QDialog {
    Q_OBJECT

public:
    // group: 1 to 5 for one group of windows, 6 for all; the working set starts from that group's
    // set (group 1's for all).
    TColorConfig(QWidget* owner, model::OpenDatabase& database, int group);

    const model::ColorSet& workingSet() const { return working_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createPanels();
    void createPanel(QFrame*& panel, QLabel*& title, const char* panelName, const char* titleName,
                     const QString& caption, const QRect& geometry);
    QPushButton* colorButton(QWidget* panel, const char* name, const QString& caption,
                             const QRect& geometry);
    void connectButtons();

    void FormShow();
    void paintSamples();
    void chooseColor(ColorRole role);
    void MainBackClick() { chooseColor(ColorRole::MainBackground); }
    void MajorTitlesClick() { chooseColor(ColorRole::MajorTitle); }
    void MinorTitlesClick() { chooseColor(ColorRole::MinorTitle); }
    void EditBoxTextClick() { chooseColor(ColorRole::EditText); }
    void EditBoxBackClick() { chooseColor(ColorRole::EditBackground); }
    void ComboTextClick() { chooseColor(ColorRole::ComboText); }
    void ComboBackClick() { chooseColor(ColorRole::ComboBackground); }
    void ListTextClick() { chooseColor(ColorRole::ListBoxText); }
    void ListBackClick() { chooseColor(ColorRole::ListBoxBackground); }
    void RadioTextClick() { chooseColor(ColorRole::RadioText); }
    void RadioBackClick() { chooseColor(ColorRole::RadioBackground); }
    void CheckTextClick() { chooseColor(ColorRole::CheckText); }
    void CheckBackClick() { chooseColor(ColorRole::CheckBackground); }
    void ColorSetsChange(int entry);
    void OkClick();
    void CancelClick();

    model::OpenDatabase& database_;
    int group_;
    model::ColorSet working_;

    QFrame* WindowPanel = nullptr;
    QFrame* RadioPanel = nullptr;
    QFrame* CheckPanel = nullptr;
    QFrame* EditPanel = nullptr;
    QFrame* ComboPanel = nullptr;
    QFrame* ListPanel = nullptr;
    QFrame* PredefinedPanel = nullptr;
    QLabel* Label1 = nullptr; // "Window"
    QLabel* Label2 = nullptr; // "List Box"
    QLabel* Label3 = nullptr; // "Predefined Color Combinations"
    QLabel* Label4 = nullptr; // "Radio Button"
    QLabel* Label5 = nullptr; // "Check Box"
    QLabel* Label6 = nullptr; // "Edit Box"
    QLabel* Label7 = nullptr; // "Combo Box"

    QPushButton* MainBack = nullptr;
    QPushButton* MajorTitles = nullptr;
    QPushButton* MinorTitles = nullptr;
    QPushButton* RadioText = nullptr;
    QPushButton* RadioBack = nullptr;
    QPushButton* CheckText = nullptr;
    QPushButton* CheckBack = nullptr;
    QPushButton* EditBoxText = nullptr;
    QPushButton* EditBoxBack = nullptr;
    QPushButton* ComboText = nullptr;
    QPushButton* ComboBack = nullptr;
    QPushButton* ListText = nullptr;
    QPushButton* ListBack = nullptr;

    QRadioButton* RadioButton = nullptr;
    QCheckBox* CheckBox = nullptr;
    QLineEdit* EditBox = nullptr;
    QComboBox* ComboBox = nullptr;
    QListWidget* ListBox = nullptr;
    QComboBox* ColorSets = nullptr;

    QPushButton* Ok = nullptr;
    QPushButton* Cancel = nullptr;
};

} // namespace ui
