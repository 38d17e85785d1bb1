/*
 * Turns squares and the state of a tour into Russian phrases for a screen reader. The phrases are
 * layered: place gives the position, squareState the condition, and the reading and news functions
 * join these with move numbers. Nothing is stored; each call reads the tour as it stands, so news
 * of a move must be asked for after the move is made.
 */
#include "square_description.h"

#include <QStringList>

#include "engine/knight_targets.h"

namespace ui {

namespace {

// The engine counts rows and columns from zero: row 2, column 4 reads "ряд 3, столбец 5".
QString place(int n) {
    return QStringLiteral("ряд ") + QString::number(engine::rowOf(n) + 1) +
           QStringLiteral(", столбец ") + QString::number(engine::columnOf(n) + 1);
}

}  // namespace

// Joined rather than formatted with arg(): the board names its hundred
// squares twice as it is built.
QString squareName(int n) {
    return QStringLiteral("square-") + QString::number(engine::rowOf(n) + 1) + u'-' +
           QString::number(engine::columnOf(n) + 1);
}

QString squarePlace(int n) {
    return QStringLiteral("Клетка: ") + place(n);
}

QString squareState(const engine::Tour& tour, int n) {
    const engine::Square& square = tour.square(n);
    // Tested first, so the knight's own square reads "конь" even when it counts as visited.
    if (n == tour.knightSquare()) {
        return QStringLiteral("конь");
    }
    if (square.visited()) {
        return QStringLiteral("пройдена, ход %1").arg(square.moveNumber);
    }
    return square.clickable ? QStringLiteral("можно пойти") : QStringLiteral("не пройдена");
}

// squareState gives no move number for the knight's square, so it is added here from the move
// count.
QString squareReading(const engine::Tour& tour, int n) {
    QString reading = place(n) + QStringLiteral(", ") + squareState(tour, n);
    if (n == tour.knightSquare()) {
        reading += QStringLiteral(", ход ") + QString::number(tour.moveCount());
    }
    return reading;
}

QString moveNews(const engine::Tour& tour) {
    return QStringLiteral("Ход %1: %2. ").arg(tour.moveCount()).arg(place(tour.knightSquare())) +
           offersNews(tour);
}

// Only the knight's targets can be offered.
QString offersNews(const engine::Tour& tour) {
    QStringList offered;
    for (const int n : engine::knightTargets(tour.knightSquare())) {
        if (tour.square(n).clickable) {
            offered += place(n);
        }
    }
    // Also the answer when the knight has targets but none of them is clickable.
    if (offered.isEmpty()) {
        return QStringLiteral("Ходов нет.");
    }
    // The count comes before the list; two squares give "Можно пойти: 2. ряд 1, столбец 2; ряд 3,
    // столбец 4."
    return QStringLiteral("Можно пойти: %1. ").arg(offered.size()) + offered.join(u"; ") + u'.';
}

QString newGameNews() {
    return QStringLiteral("Новая игра. Конь: ") + place(engine::startSquare) +
           QStringLiteral(", ход 1.");
}

}  // namespace ui
