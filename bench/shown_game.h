#pragma once

// The game's main window as the benchmarks that drive it in the process show it.

#include <QTest>

#include "ui/main_window.h"

namespace bench {

// Shows the window centred, as the game does, and lets its first frames
// settle; false if the window system never exposes it.
inline bool showAndSettle(ui::MainWindow& game) {
    game.showCentred();
    if (!QTest::qWaitForWindowExposed(&game)) {
        return false;
    }
    QTest::qWait(200);
    return true;
}

}  // namespace bench
