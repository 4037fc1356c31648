#pragma once

#include "model/OpenDatabase.h"
#include "ui/Dimensions.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace reports {

// The printer selection window: the system's default printer, or one of its printers, for
// every report run. One instance lives from start-up to the end, hidden between uses.
class TPrintSelect : public QDialog {
    Q_OBJECT

public:
    TPrintSelect(QWidget* owner, model::OpenDatabase& database);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void SetColors();
    void OkButtonClick();

    model::OpenDatabase& database_;
    ui::DimensionRecord dimensions_;

    QRadioButton* DefaultPrinter = nullptr;
    QRadioButton* OtherPrinter = nullptr;
    QComboBox* PrinterList = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

} // namespace reports
