#include "square_description.h"

#include <QStringList>

#include "engine/knight_targets.h"

namespace ui {

// Short coordinates, column then row, both counted from 1 at the bottom-left
// corner: "3 2". Orca speaks them as two numbers. Chess letters read badly in
// Russian speech (espeak-ng 1.51 says "в3" as the preposition, "б1" as the
// particle "бы"), and a hyphen or colon between the numbers is spoken as a
// word at Orca's default punctuation level.
QString squarePlace(int n) {
    return QString::number(engine::columnOf(n) + 1) + u' ' + QString::number(engine::rowOf(n) + 1);
}

// Joined rather than formatted with arg(): the board names its hundred
// squares twice as it is built.
QString squareName(int n) {
    return QStringLiteral("square-") + QString::number(engine::rowOf(n) + 1) + u'-' +
           QString::number(engine::columnOf(n) + 1);
}

// The knight's square also tells how far the tour has gone: the move it
// stands on and how many squares are left to visit.
QString squareState(const engine::Tour& tour, int n) {
    const engine::Square& square = tour.square(n);
    if (n == tour.knightSquare()) {
        return QStringLiteral("конь, ход %1, осталось %2")
            .arg(tour.moveCount())
            .arg(engine::squareCount - tour.moveCount());
    }
    if (square.visited()) {
        return QStringLiteral("пройдена, ход %1").arg(square.moveNumber);
    }
    return square.clickable ? QStringLiteral("можно пойти") : QStringLiteral("не пройдена");
}

QString squareReading(const engine::Tour& tour, int n) {
    return squarePlace(n) + u' ' + squareState(tour, n);
}

// At the completed tour nothing is offered and nothing needs saying: the
// victory dialog follows.
QString moveNews(const engine::Tour& tour) {
    const QString move =
        QStringLiteral("Ход %1 на %2.").arg(tour.moveCount()).arg(squarePlace(tour.knightSquare()));
    const QString offers = offersNews(tour);
    return offers.isEmpty() ? move : move + u' ' + offers;
}

// Only the knight's targets can be offered.
QString offersNews(const engine::Tour& tour) {
    if (tour.moveCount() == engine::squareCount) {
        return {};
    }
    QStringList offered;
    for (const int n : engine::knightTargets(tour.knightSquare())) {
        if (tour.square(n).clickable) {
            offered += squarePlace(n);
        }
    }
    if (offered.isEmpty()) {
        return QStringLiteral("Ходов нет.");
    }
    return QStringLiteral("Можно на ") + offered.join(QStringLiteral(", ")) + u'.';
}

QString newGameNews() {
    return QStringLiteral("Новая игра. Конь на ") + squarePlace(engine::startSquare) + u'.';
}

}  // namespace ui
