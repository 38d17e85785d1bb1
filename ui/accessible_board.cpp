#include "accessible_board.h"

#include <QAccessibleWidget>

#include "board_view.h"

namespace ui {
namespace {

// A group, not a table: Orca reads a focused table cell's whole row each time
// the focus enters another row ("read the full row in GUI tables", on by
// default, Orca 43 to 51), ten squares for one Tab. A push button in a group
// it reads alone, and its name says where it is.
class AccessibleBoard : public QAccessibleWidget {
  public:
    explicit AccessibleBoard(BoardView* board) : QAccessibleWidget(board, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return QStringLiteral("Доска");
        }
        return QAccessibleWidget::text(t);
    }
};

}  // namespace

QAccessibleInterface* accessibleBoard(BoardView* board) {
    return new AccessibleBoard(board);
}

}  // namespace ui
