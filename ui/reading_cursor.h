#pragma once

#include <QObject>

class QWidget;

namespace ui {

class BoardView;

// Lets a screen-reader user reach every square of the board, offered or not,
// with the arrow keys, as the cells of a table view are reached: the cursor
// goes from the focused square to its neighbours and the screen reader is
// told that the square under it has the focus. On an offered square the
// keyboard focus follows it; on any other Space and Enter are refused, as a
// click on it would be. It works only while a screen reader is active:
// without one the arrow keys do nothing on the board, as before.
class ReadingCursor : public QObject {
  public:
    explicit ReadingCursor(BoardView* board);

    // Follows the keys given to a square of the board; once for each square.
    void watch(QWidget* square);

    // The square the cursor is on when the keyboard focus is elsewhere, or 0.
    int square() const { return square_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void move(int from, int key);

    BoardView* board_;
    int square_ = 0;
};

}  // namespace ui
