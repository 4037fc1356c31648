#pragma once

#include "model/OpenDatabase.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace reports {

// The page range the preview prints: a starting and an ending page, checked against the
// report's page count before the window closes with "&Print".
class TPrintRange : public QDialog {
    Q_OBJECT

public:
    TPrintRange(QWidget* owner, model::OpenDatabase& database, int pageCount);

    // Left with "&Print" and a range that holds.
    bool chosen() const { return chosen_; }
    int firstPage() const { return first_; }
    int lastPage() const { return last_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void SetColors();
    void PrintButtonClick();
    void refuse(const QString& text, QLineEdit* box);

    model::OpenDatabase& database_;
    int pageCount_;
    bool chosen_ = false;
    int first_ = 0;
    int last_ = 0;

    QLabel* StartPageLabel = nullptr;
    QLineEdit* StartPage = nullptr;
    QLabel* EndPageLabel = nullptr;
    QLineEdit* EndPage = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

} // namespace reports
