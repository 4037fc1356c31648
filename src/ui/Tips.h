#pragma once

#include "model/OpenDatabase.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QShowEvent;

namespace ui {

// The tip of the day: one of the program's tips, chosen at random when shown, with a button for
// the next one and the choice whether tips appear at start-up.
class TTipOfDay : public QDialog {
    Q_OBJECT

public:
    TTipOfDay(QWidget* owner, model::OpenDatabase& database);

    int tipNumber() const { return tipNumber_; }

    // Every way of closing the window stores the check box in "Show Tips".
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void NextTipButtonClick();
    void CloseButtonClick();
    void FormClose();
    void showTip(int number);

    model::OpenDatabase& database_;
    int tipNumber_ = 1;

    QFrame* TipPanel = nullptr;
    QLabel* TipImage = nullptr;
    QLabel* HeadingLabel = nullptr;
    QLabel* TipComment = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* NextTipButton = nullptr;
    QCheckBox* ShowTips = nullptr;
};

} // namespace ui
