#include "accessible_board.h"

#include <QAccessibleWidget>

#include "board_view.h"
#include "engine/tour.h"

namespace ui {
namespace {

// The cells are the board's children, square 1 first: a cell's index in the
// table is its square's number less one. Orca 43 finds a cell's place through
// the table from that index, as Qt 6.4's bridge exports no cell interface;
// later ones ask the cell itself. Nothing can be selected.
class AccessibleBoard : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit AccessibleBoard(BoardView* board) : QAccessibleWidget(board, QAccessible::Table) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return QStringLiteral("Доска");
        }
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return engine::squareCount; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= engine::squareCount) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(board()->square(index + 1));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const int n = child == nullptr ? 0 : board()->numberOf(child->object());
        return n - 1;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= engine::boardSide || column < 0 || column >= engine::boardSide) {
            return nullptr;
        }
        return child(row * engine::boardSide + column);
    }
    int columnCount() const override { return engine::boardSide; }
    int rowCount() const override { return engine::boardSide; }
    QString columnDescription(int column) const override { return QString::number(column + 1); }
    QString rowDescription(int row) const override { return QString::number(row + 1); }

    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

  private:
    BoardView* board() const { return static_cast<BoardView*>(widget()); }
};

}  // namespace

QAccessibleInterface* accessibleBoard(BoardView* board) {
    return new AccessibleBoard(board);
}

}  // namespace ui
