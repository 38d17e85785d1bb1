/*
 * Passes an accepted choice on to the tour: pictures first, then, for a board, a new game. A
 * refused choice changes nothing.
 */
#include "game.h"

namespace game {

void Game::chooseFormat(options::BoardFormat format) {
    if (options::chooseFormat(appearance_, format)) {
        tour_.usePictures(options::picturesFor(appearance_));
        tour_.newGame();
    }
}

void Game::chooseKnight(options::Knight knight) {
    if (options::chooseKnight(appearance_, knight)) {
        tour_.usePictures(options::picturesFor(appearance_));
    }
}

}  // namespace game
