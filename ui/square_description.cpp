#include "square_description.h"

namespace ui {

QString squarePlace(int n) {
    return QStringLiteral("Клетка: ряд %1, столбец %2")
        .arg(engine::rowOf(n) + 1)
        .arg(engine::columnOf(n) + 1);
}

QString squareState(const engine::Board& board, int n) {
    const engine::Square& square = board.a(n);
    if (square.caption == std::to_string(board.moveCount.value())) {
        return QStringLiteral("конь");
    }
    if (board.visited(n)) {
        return QStringLiteral("пройдена, ход %1").arg(QString::fromStdString(square.caption));
    }
    return square.enabled ? QStringLiteral("можно пойти") : QStringLiteral("не пройдена");
}

}  // namespace ui
