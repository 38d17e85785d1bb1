#pragma once

#include <QWidget>
#include <array>

#include "engine/tour.h"
#include "graphical_button.h"
#include "options/system_colour.h"

namespace ui {

class ReadingCursor;

// The board: 100 square buttons on a dark frame. It shows a tour and reports
// the squares the player clicks; it keeps no game state of its own.
class BoardView : public QWidget {
    Q_OBJECT
  public:
    explicit BoardView(QWidget* parent);
    // The squares go first: they lay out their captions through the board's
    // layouts, which, as a member, would otherwise go before its children.
    ~BoardView() override;

    // Every square as the tour has it, in the given colour. Only what changed
    // is repainted.
    void showTour(const engine::Tour& tour, options::SystemColour squareColour);

    GraphicalButton* square(int n) const;
    // The number of the given square, or 0 for any other object.
    int numberOf(const QObject* square) const;
    // The cursor with which a screen-reader user reads the squares.
    ReadingCursor* readingCursor() const { return cursor_; }

  signals:
    void squareClicked(int n);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // What a square was last given, in the tour's terms: a move changes a few
    // squares, and only those are given their look and screen-reader
    // text anew (those made for all hundred were 3 % of a click's
    // instructions, Qt 6.4, bench/README.md).
    struct SquareLook {
        int moveNumber = -1;  // none yet: the first showing sets every square
        bool clickable = false;
        bool knight = false;
        engine::Picture picture = engine::Picture::None;
        options::SystemColour colour = options::SystemColour::ButtonFace;
        bool operator==(const SquareLook&) const = default;
    };

    ReadingCursor* cursor_;
    CaptionLayouts captionLayouts_;
    std::array<GraphicalButton*, engine::squareCount> squares_{};
    std::array<SquareLook, engine::squareCount> shown_{};
};

}  // namespace ui
