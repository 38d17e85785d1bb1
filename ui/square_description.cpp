#include "square_description.h"

namespace ui {

// Joined rather than formatted with arg(): the board names its hundred
// squares twice as it is built.
QString squareName(int n) {
    return QStringLiteral("square-") + QString::number(engine::rowOf(n) + 1) + u'-' +
           QString::number(engine::columnOf(n) + 1);
}

QString squarePlace(int n) {
    return QStringLiteral("Клетка: ряд ") + QString::number(engine::rowOf(n) + 1) +
           QStringLiteral(", столбец ") + QString::number(engine::columnOf(n) + 1);
}

QString squareState(const engine::Tour& tour, int n) {
    const engine::Square& square = tour.square(n);
    if (n == tour.knightSquare()) {
        return QStringLiteral("конь");
    }
    if (square.visited()) {
        return QStringLiteral("пройдена, ход %1").arg(square.moveNumber);
    }
    return square.clickable ? QStringLiteral("можно пойти") : QStringLiteral("не пройдена");
}

}  // namespace ui
