#pragma once

#include <QImage>
#include <QRect>
#include <memory>

#include "ui/graphical_button.h"
#include "ui/main_window.h"

class QAction;
class QMenu;

// Drives the real main window as a player does: clicks arrive through the
// window system at the place of the widget clicked.
namespace uitest {

// A fresh game as the player meets it: loaded, shown centred and on screen.
std::unique_ptr<ui::MainWindow> startGame();

// Where square n belongs in the client area: rows count from the bottom, a
// pitch of 32 pixels, 33 × 33 pixels each.
QRect expectedSquareRect(int n);

// A left click at the middle of the widget, or at a point of it.
void click(QWidget* widget);
void click(QWidget* widget, QPoint at);
void clickSquare(ui::MainWindow& game, int n);

// The squares of a whole tour from square 1, in the order they are visited.
const std::vector<int>& tour();

// Plays the first `moves` moves of tour(): the click on square 1 that offers its
// targets, then one click for each further square. The knight then stands on
// tour()[moves - 1]; 100 completes the tour.
void playTour(ui::MainWindow& game, std::size_t moves);

// An option item or a command by its name; for a submenu, the item that opens it.
QAction* menuItem(ui::MainWindow& game, const QString& name);
QMenu* menuNamed(ui::MainWindow& game, const QString& name);

// Whether the window stands in the middle of its screen. The frame the
// desktop adds only once it is shown may put it a few pixels off.
bool isCentredOnScreen(const QWidget& window);

// The client area as drawn now, in its own pixel coordinates.
QImage clientPicture(ui::MainWindow& game);

}  // namespace uitest
