/*
 * Plays the game through the keyboard and reads it back through Qt's accessibility interfaces,
 * then compares the drawn wood with its source pictures. Each test works on one window held by the
 * fixture, created and activated beforehand and destroyed afterwards, so no moves carry over. Key
 * presses go to whichever widget has focus, which ties the keyboard tests to the tab order and to
 * which squares are enabled. The picture test needs a device pixel ratio of at least 2 and is
 * skipped otherwise.
 */
#include <QAccessible>
#include <QApplication>
#include <QStyle>
#include <QStyleOption>
#include <QtTest>

#include "tour_solver.h"
#include "ui/graphical_button.h"
#include "ui/main_window.h"
#include "ui/picture_library.h"

namespace {

// Name, then the text a screen reader reads (a square's place and state) or
// the description, then whether it reads as unavailable.
QString describe(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    // Not every widget offers a text interface. Reset has none, so its description is used, and as
    // that is empty its result ends right after the bar.
    QAccessibleTextInterface* text = face->textInterface();
    return face->text(QAccessible::Name) + QStringLiteral(" | ") +
           (text != nullptr ? text->text(0, text->characterCount())
                            : face->text(QAccessible::Description)) +
           (face->state().disabled ? QStringLiteral(" | disabled") : QString());
}

// Mean difference of the colour channels of two same-sized images.
double meanDifference(const QImage& a, const QImage& b) {
    // Both images must be non-empty and b at least as large as a, because a's size drives the
    // loops. The result is in colour levels per channel: a single pixel that differs by 3 in red
    // alone gives 3 / 3 = 1.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

}  // namespace

// Qt Test calls init before and cleanup after each test function, so the order of the tests does
// not matter.
class KeyboardAndAccessibilityTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        game = std::make_unique<ui::MainWindow>();
        game->showCentred();
        // Being on screen is not enough here: focusWidget() and key handling need the active
        // window. If the wait fails, Qt Test does not run the test function that follows.
        game->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(game.get()));
    }

    // Destroys the window now, so that it cannot hold the focus when the next one is activated.
    void cleanup() { game.reset(); }

    // Tab to the square the tour goes to next, then Space: twenty moves.
    void testTourByTabAndSpace() {
        const auto tour = tour_solver::findKnightsTour();
        game->square(1)->setFocus(Qt::TabFocusReason);
        // The knight already stands on square 1 as move 1. This press only makes its targets
        // available, so the count is still 1 when the loop starts.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        for (std::size_t move = 1; move < 20; ++move) {
            QWidget* next = game->square(tour[move]);
            // The limit is above the 100 squares of the board, enough to go round the focus chain
            // once. If the square is never reached the loop ends and the comparison below fails,
            // instead of the test hanging.
            for (int presses = 0; QApplication::focusWidget() != next && presses < 110; ++presses) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QVERIFY2(QApplication::focusWidget() == nullptr ||
                             QApplication::focusWidget()->isEnabled(),
                         "focus on a disabled square");
            }
            QCOMPARE(QApplication::focusWidget(), next);
            QTest::keyClick(next, Qt::Key_Space);
            // With move at 1 the second square has just been taken and the count is 2; the last
            // round, with move at 19, ends at 20.
            QCOMPARE(game->tour().moveCount(), static_cast<int>(move) + 1);
        }
    }

    void testEnterClicksTheFocusedSquare() {
        game->square(1)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(game->square(1), Qt::Key_Return);
        QVERIFY(game->square(13)->isEnabled());
        // From square 1 the knight can reach 13 and 22. Tab skips disabled squares, so one press
        // goes straight to 13.
        QTest::keyClick(game->square(1), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), game->square(13));
        // Key_Enter is the keypad key and Key_Return above is the main one; both have to click.
        QTest::keyClick(game->square(13), Qt::Key_Enter);
        QCOMPARE(game->tour().moveCount(), 2);
    }

    void testSquaresTellPlaceAndStateAsTheGameGoes() {
        // A mismatch returns from the lambda only, so the remaining expectations still run while
        // the test is recorded as failed.
        const auto expect = [this](int n, const char* text) {
            QCOMPARE(describe(game->square(n)), QString::fromUtf8(text));
        };
        // The two numbers are column, then row from the bottom: square 13 reads "3 2". Name and
        // text must agree, so each string holds the same words twice.
        expect(1, "1 1 конь, ход 1, осталось 99 | 1 1 конь, ход 1, осталось 99");
        expect(13, "3 2 не пройдена | 3 2 не пройдена | disabled");
        expect(100, "10 10 не пройдена | 10 10 не пройдена | disabled");

        QTest::mouseClick(game->square(1), Qt::LeftButton);
        expect(13, "3 2 можно пойти | 3 2 можно пойти");
        expect(22, "2 3 можно пойти | 2 3 можно пойти");

        QTest::mouseClick(game->square(13), Qt::LeftButton);
        expect(13, "3 2 конь, ход 2, осталось 98 | 3 2 конь, ход 2, осталось 98");
        expect(1, "1 1 пройдена, ход 1 | 1 1 пройдена, ход 1 | disabled");
        expect(34, "4 4 можно пойти | 4 4 можно пойти");
        // Square 22 was a target from square 1 but is no knight's move from 13, so it must lose
        // its offer once the knight has moved on.
        expect(22, "2 3 не пройдена | 2 3 не пройдена | disabled");

        QCOMPARE(describe(game->findChild<QWidget*>(QStringLiteral("reset"))),
                 QStringLiteral("Сброс | "));
    }

    // The board reads as a group of the 100 squares, push buttons, square 1
    // first; a square not offered is there too, read as unavailable. No
    // square is a table cell: Orca reads a focused cell's whole row.
    void testBoardIsAGroupOfTheSquares() {
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(
            game->findChild<QWidget*>(QStringLiteral("board")));
        QCOMPARE(board->role(), QAccessible::Grouping);
        QCOMPARE(board->text(QAccessible::Name), QStringLiteral("Доска"));
        QCOMPARE(board->tableInterface(), nullptr);
        QCOMPARE(board->childCount(), 100);
        // The four corners and two inner squares. Square n has to be child n - 1, looked up in
        // both directions.
        for (const int n : {1, 10, 13, 22, 91, 100}) {
            QAccessibleInterface* square = QAccessible::queryAccessibleInterface(game->square(n));
            QCOMPARE(square->role(), QAccessible::Button);
            // Comparing pointers works because Qt caches one accessible interface per object.
            QCOMPARE(square->parent(), board);
            QCOMPARE(board->indexOfChild(square), n - 1);
            QCOMPARE(board->child(n - 1), square);
            QCOMPARE(square->tableCellInterface(), nullptr);
        }
        QAccessibleInterface* reset = QAccessible::queryAccessibleInterface(
            game->findChild<QWidget*>(QStringLiteral("reset")));
        QCOMPARE(reset->role(), QAccessible::Button);
    }

    // At scale 2 the window is drawn with twice the pixels, from the pictures
    // drawn at twice the size rather than from the small ones enlarged.
    void testPicturesAreSharpAtScaleTwo() {
        if (game->devicePixelRatio() < 2) {
            QSKIP("runs with QT_SCALE_FACTOR=2");
        }
        const QPixmap shot = game->centralWidget()->grab();
        QCOMPARE(shot.size(), QSize(540 * 2, 484 * 2));

        // The wood at the centre of the unvisited square 57, 20 by 20 device pixels;
        // the picture (45 by 68) is centred on the square (33 by 33).
        const QPoint square = game->square(57)->mapTo(game->centralWidget(), QPoint(0, 0));
        // Integer division gives offsets of -6 and -17, doubled to -12 and -34 device pixels. At
        // twice the size the picture is 90 by 136, its centre is at (45, 68), and the patch
        // therefore starts 10 pixels before that, at (35, 58).
        const QPoint pictureOrigin = (square + QPoint((33 - 45) / 2, (33 - 68) / 2)) * 2;
        const QImage seen =
            shot.toImage().copy(pictureOrigin.x() + 35, pictureOrigin.y() + 58, 20, 20);

        QImage sharp(QStringLiteral(":/pictures/wood-board@2x.jpg"));
        QImage small(QStringLiteral(":/pictures/wood-board.jpg"));
        QVERIFY(!sharp.isNull() && !small.isNull());
        // scaled() uses the fast transformation by default, which repeats pixels without
        // smoothing. This is how the small picture would look if it were merely enlarged.
        const QImage enlarged = small.scaled(small.size() * 2);
        const auto middle = [](const QImage& img) {
            return img.copy(img.width() / 2 - 10, img.height() / 2 - 10, 20, 20)
                .convertToFormat(QImage::Format_RGB32);
        };
        // Square 57 is disabled at the start, so its picture is drawn greyed. The references go
        // through the same style conversion, or the greying itself would count as a difference.
        const auto greyed = [this](const QImage& img) {
            QStyleOption option;
            return game->style()
                ->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(img), &option)
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        const QImage fromSharp = greyed(middle(sharp));
        const QImage fromEnlarged = greyed(middle(enlarged));
        const QImage shown = seen.convertToFormat(QImage::Format_RGB32);
        const double toSharp = meanDifference(shown, fromSharp);
        const double toEnlarged = meanDifference(shown, fromEnlarged);
        QVERIFY2(toSharp < 3.0,
                 qPrintable(QStringLiteral("differs from the sharp picture by %1").arg(toSharp)));
        // Closeness to the sharp picture proves little if both references look alike. With a sharp
        // difference of 1.2, the enlarged one must differ by more than 2.2.
        QVERIFY2(toEnlarged > toSharp + 1.0,
                 qPrintable(QStringLiteral("sharp %1, enlarged %2").arg(toSharp).arg(toEnlarged)));
    }

  private:
    std::unique_ptr<ui::MainWindow> game;
};

QTEST_MAIN(KeyboardAndAccessibilityTest)
#include "keyboard_and_accessibility_test.moc"
