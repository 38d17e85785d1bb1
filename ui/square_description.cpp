#include "square_description.h"

namespace ui {

QString squareName(int n) {
    return QStringLiteral("square-%1-%2").arg(engine::rowOf(n) + 1).arg(engine::columnOf(n) + 1);
}

QString squarePlace(int n) {
    return QStringLiteral("Клетка: ряд %1, столбец %2")
        .arg(engine::rowOf(n) + 1)
        .arg(engine::columnOf(n) + 1);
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
