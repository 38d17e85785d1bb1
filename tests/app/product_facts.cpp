// Prints what the tests of the built game must know of it, as shell
// assignments, from the game's own code: the main window's size below the
// menu bar and the version About shows.
#include <cstdio>

#include "ui/main_window.h"

int main() {
    std::printf("board_width=%d\nboard_height=%d\nversion=%s\n", ui::MainWindow::clientSize.width(),
                ui::MainWindow::clientSize.height(), KNIGHTS_TOUR_VERSION);
    return 0;
}
