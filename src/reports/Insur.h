#pragma once

#include "model/OpenDatabase.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace reports {

// The insurance details of the page footers and of the closing statement. Whatever closes the
// window keeps what it shows.
class TMyInsurance : public QDialog {
    Q_OBJECT

public:
    TMyInsurance(QWidget* owner, model::OpenDatabase& database);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void SetColors();
    void FormClose();

    model::OpenDatabase& database_;

    QLabel* InsCoLabel = nullptr;
    QLineEdit* InsCo = nullptr;
    QCheckBox* PrintInsCo = nullptr;
    QLabel* PolNumLabel = nullptr;
    QLineEdit* PolNum = nullptr;
    QCheckBox* PrintPolNum = nullptr;
    QLabel* YourNameLabel = nullptr;
    QLineEdit* YourName = nullptr;
    QCheckBox* PrintStatement = nullptr;
    QPushButton* Button1 = nullptr;
};

} // namespace reports
