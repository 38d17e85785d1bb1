/*
 * Shows a real main window and plays it by sending left clicks to its widgets, looking squares up
 * by number and menu entries by object name. playTour builds on tour and clickSquare, which in
 * turn uses the plain click. The caller owns the window from startGame, and it must be on screen
 * before clicks go to it.
 */
#include "game_driver.h"

#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <cstdlib>

#include "tour_solver.h"

namespace uitest {

std::unique_ptr<ui::MainWindow> startGame() {
    auto game = std::make_unique<ui::MainWindow>();
    game->showCentred();
    // Helpers that return a value cannot use QVERIFY, so a window that never appears stops the
    // whole run.
    if (!QTest::qWaitForWindowExposed(game.get())) {
        qFatal("the main window never came on screen");
    }
    return game;
}

QRect expectedSquareRect(int n) {
    // Square 13 gives row 1 and column 2, hence x 184 and y 296.
    const int row = (n - 1) / 10;
    const int column = (n - 1) % 10;
    return {120 + 32 * column, 328 - 32 * row, 33, 33};
}

void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

void click(QWidget* widget, QPoint at) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

void clickSquare(ui::MainWindow& game, int n) {
    click(game.square(n));
}

const std::vector<int>& tour() {
    // Solved once on first use, then shared by later calls.
    static const std::vector<int> squares = tour_solver::findKnightsTour();
    return squares;
}

void playTour(ui::MainWindow& game, std::size_t moves) {
    for (std::size_t i = 0; i < moves; ++i) {
        clickSquare(game, tour().at(i));
    }
}

QAction* menuItem(ui::MainWindow& game, const QString& name) {
    if (auto* menu = game.findChild<QMenu*>(name)) {
        return menu->menuAction();
    }
    return game.findChild<QAction*>(name);
}

QMenu* menuNamed(ui::MainWindow& game, const QString& name) {
    return game.findChild<QMenu*>(name);
}

bool isCentredOnScreen(const QWidget& window) {
    const QPoint off =
        window.frameGeometry().center() - window.screen()->availableGeometry().center();
    if (std::abs(off.x()) > 3 || std::abs(off.y()) > 3) {
        qWarning("%s is %d, %d pixels off the middle of the screen",
                 qPrintable(window.objectName()), off.x(), off.y());
        return false;
    }
    return true;
}

QImage clientPicture(ui::MainWindow& game) {
    return game.centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace uitest
