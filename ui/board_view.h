#pragma once

#include <QWidget>
#include <array>

#include "engine/tour.h"
#include "options/system_colour.h"

namespace ui {

class GraphicalButton;

// The board: 100 square buttons on a dark frame. It shows a tour and reports
// the squares the player clicks; it keeps no game state of its own.
class BoardView : public QWidget {
    Q_OBJECT
  public:
    explicit BoardView(QWidget* parent);

    // Every square as the tour has it, in the given colour. Only what changed
    // is repainted.
    void showTour(const engine::Tour& tour, options::SystemColour squareColour);

    GraphicalButton* square(int n) const;

  signals:
    void squareClicked(int n);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::array<GraphicalButton*, engine::squareCount> squares_{};
};

}  // namespace ui
