#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

namespace forms {

class DbGrid;

// The viewer grid's cells: the lines between columns and between rows, each shown or not as the
// grid says (which the view's single grid switch cannot do), check box columns drawn as boxes,
// and the in-place editors: a line of text, or a line of text with its column's list to choose
// from. A text the table refuses is never lost: the grid hears of it, says why and opens the
// editor on it again.
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit GridCellDelegate(DbGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // Writes only a text that differs from the one the editor opened with, so leaving a cell
    // untouched never changes the record.
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // The editor open in the grid, if any.
    QWidget* openEditor() const { return openEditor_; }
    static QString editorText(const QWidget* editor);
    static void setEditorText(QWidget* editor, const QString& text);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    DbGrid& grid_;
    mutable QPointer<QWidget> openEditor_;
};

} // namespace forms
