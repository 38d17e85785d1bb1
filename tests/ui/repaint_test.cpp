// What a click repaints of the window, and only that, leaves it as a whole
// repaint would draw it: the squares a move changes, the edges their
// neighbours share with them, the pressed look while the mouse button is held.

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTest>

#include "game_driver.h"

namespace {

// The window as its backing store holds it after the repaints so far, against
// the window drawn anew in one piece: the first pixel that differs, or nothing.
QString differenceFromWhole(ui::MainWindow& game, const QString& after) {
    QApplication::processEvents();
    const QImage kept =
        game.screen()->grabWindow(game.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = game.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (kept.size() != whole.size()) {
        return QStringLiteral("after %1 the window changed its size").arg(after);
    }
    for (int y = 0; y < kept.height(); ++y) {
        for (int x = 0; x < kept.width(); ++x) {
            if (kept.pixel(x, y) != whole.pixel(x, y)) {
                return QStringLiteral("after %1 the pixel at (%2, %3) differs")
                    .arg(after)
                    .arg(x)
                    .arg(y);
            }
        }
    }
    return {};
}

#define EXPECT_DRAWN_AS_WHOLE(game, after)                               \
    do {                                                                 \
        const QString difference = differenceFromWhole((game), (after)); \
        QVERIFY2(difference.isEmpty(), qPrintable(difference));          \
    } while (false)

QPoint middleInWindow(QWidget* widget, ui::MainWindow& game) {
    return widget->mapTo(&game, widget->rect().center());
}

}  // namespace

class RepaintTest : public QObject {
    Q_OBJECT
  private slots:
    void everyMoveOfATourAndTheResetRepaintWhatChanged() {
        auto game = uitest::startGame();
        EXPECT_DRAWN_AS_WHOLE(*game, QStringLiteral("start-up"));
        const std::vector<int>& tour = uitest::tour();
        for (std::size_t move = 0; move + 1 < tour.size(); ++move) {
            uitest::clickSquare(*game, tour[move]);
            EXPECT_DRAWN_AS_WHOLE(*game, QStringLiteral("move %1").arg(move + 1));
        }
        uitest::click(game->findChild<QWidget*>(QStringLiteral("reset")));
        EXPECT_DRAWN_AS_WHOLE(*game, QStringLiteral("Reset"));
    }

    // Each option item midway through a tour: the squares' colour, the board
    // format and the knight change the look of squares no move touched.
    void everyOptionItemRepaintsWhatChanged() {
        auto game = uitest::startGame();
        uitest::playTour(*game, 30);
        for (const char* item : {"colour2", "colour3", "colour4", "colour5", "colour6", "colour1",
                                 "format2", "knight2", "format1", "knight1"}) {
            uitest::menuItem(*game, QString::fromLatin1(item))->trigger();
            EXPECT_DRAWN_AS_WHOLE(*game, QString::fromLatin1(item));
        }
    }

    // The mouse button held on a square, moved off it and back, then let go.
    void aHeldPressShowsAndLeavesAsAWholeRepaintWould() {
        auto game = uitest::startGame();
        QWindow* window = game->windowHandle();
        const QPoint knight = middleInWindow(game->square(1), *game);
        const QPoint beside = middleInWindow(game->square(2), *game);
        QTest::mousePress(window, Qt::LeftButton, {}, knight);
        EXPECT_DRAWN_AS_WHOLE(*game, QStringLiteral("the press"));
        QVERIFY(game->square(1)->isDown());
        QTest::mouseMove(window, beside);
        EXPECT_DRAWN_AS_WHOLE(*game, QStringLiteral("leaving the square"));
        QVERIFY(!game->square(1)->isDown());
        QTest::mouseMove(window, knight);
        EXPECT_DRAWN_AS_WHOLE(*game, QStringLiteral("coming back"));
        QVERIFY(game->square(1)->isDown());
        QTest::mouseRelease(window, Qt::LeftButton, {}, knight);
        EXPECT_DRAWN_AS_WHOLE(*game, QStringLiteral("the release"));
        QCOMPARE(game->tour().moveCount(), 1);
    }
};

QTEST_MAIN(RepaintTest)
#include "repaint_test.moc"
