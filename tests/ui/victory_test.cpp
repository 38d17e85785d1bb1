// A whole tour clicked square by square, the victory dialog it ends with, and
// the main window refusing input while the dialog is open.

#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "game_driver.h"
#include "ui/picture_library.h"
#include "ui/square_description.h"
#include "ui/victory_dialog.h"

namespace {

QWidget* victoryDialog(ui::MainWindow& game) {
    // The dialog is a window of its own but still a descendant of the main window, so this finds
    // it once it exists and gives null before that.
    return game.findChild<QWidget*>(QStringLiteral("victoryDialog"));
}

// Every pixel wholly transparent, and at least one pixel.
bool seeThrough(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(argb.pixel(x, y)) != 0) {
                return false;
            }
        }
    }
    return !argb.isNull();
}

QWidget* resetButton(ui::MainWindow& game) {
    return game.findChild<QWidget*>(QStringLiteral("reset"));
}

}  // namespace

// Each test plays its own tour in its own window, since the dialog's state, hidden or open, moved
// or not, would affect the next one.
class VictoryTest : public QObject {
    Q_OBJECT
  private slots:
    void wholeTourEndsInTheVictoryDialog();
    void mainWindowRefusesInputWhileItIsOpen();
    void okGivesInputBackAndTheFinalSquareShowsItAgain();
    void closeBoxActsAsOkAndEscapeDoesNothing();
};

void VictoryTest::wholeTourEndsInTheVictoryDialog() {
    auto game = uitest::startGame();
    uitest::playTour(*game, 99);
    QCOMPARE(game->tour().moveCount(), 99);
    QVERIFY(victoryDialog(*game) == nullptr);  // made only when first needed

    uitest::clickSquare(*game, uitest::tour().back());
    QCOMPARE(game->tour().moveCount(), 100);
    QWidget* dialog = victoryDialog(*game);
    QVERIFY(dialog != nullptr);
    QVERIFY(QTest::qWaitFor([&] { return dialog->isVisible(); }));
    QVERIFY(dialog->isWindow());
    QVERIFY(dialog->isEnabled());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Победа!!!"));
    // No icon, unlike the main window: what it hands the window system shows
    // nothing, so that no window manager puts another icon in its place.
    const QIcon icon = dialog->windowHandle()->icon();
    QVERIFY(!icon.availableSizes().isEmpty());
    for (const QSize& size : icon.availableSizes()) {
        QVERIFY2(seeThrough(icon.pixmap(size).toImage()),
                 qPrintable(QString::number(size.width())));
    }
    QCOMPARE(dialog->size(), QSize(407, 91));
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());  // a fixed frame
    QVERIFY(!(dialog->windowFlags() & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(QApplication::activeModalWidget(), dialog);
    // A screen reader announces it as a dialog, by the last move and its
    // title: not as an alert, which it would read as an alarm.
    QAccessibleInterface* announced = QAccessible::queryAccessibleInterface(dialog);
    QCOMPARE(announced->role(), QAccessible::Dialog);
    QCOMPARE(
        announced->text(QAccessible::Name),
        QStringLiteral("Ход 100 на %1. Победа!!!").arg(ui::squarePlace(uitest::tour().back())));

    auto* label = dialog->findChild<QLabel*>(QStringLiteral("message"));
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), QStringLiteral("Поздравляю! Вы добились желаемого результата!!!"));
    QCOMPARE(label->pos(), QPoint(76, 16));
    QCOMPARE(label->size(), label->sizeHint());
    auto* ok = dialog->findChild<ui::GraphicalButton*>(QStringLiteral("ok"));
    QVERIFY(ok != nullptr);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(ok->geometry(), QRect(168, 48, 81, 25));
    QVERIFY(QTest::qWaitFor([&] { return ok->hasFocus(); }));

    QVERIFY(uitest::isCentredOnScreen(*dialog));

    // The board was repainted at move 100: square 1 shows the knight again.
    QCOMPARE(game->square(1)->face().cacheKey(),
             ui::pixmapFor(engine::Picture::SolidKnight).cacheKey());
}

void VictoryTest::mainWindowRefusesInputWhileItIsOpen() {
    auto game = uitest::startGame();
    uitest::playTour(*game, 100);
    QWidget* dialog = victoryDialog(*game);
    QVERIFY(QTest::qWaitFor([&] { return dialog->isVisible(); }));

    ui::GraphicalButton* finalSquare = game->square(uitest::tour().back());
    QVERIFY(finalSquare->isEnabled());  // offered: only the dialog stops it
    // The move count alone would not reveal a click that got through here, because clicking the
    // final square again leaves it at 100. The spies count the clicks themselves.
    QSignalSpy squareClicks(finalSquare, &QAbstractButton::clicked);
    // resetButton() returns a plain QWidget, but the signal belongs to QAbstractButton, hence the
    // cast.
    QSignalSpy resetClicks(qobject_cast<QAbstractButton*>(resetButton(*game)),
                           &QAbstractButton::clicked);
    uitest::click(finalSquare);
    uitest::click(resetButton(*game));
    QCOMPARE(squareClicks.count(), 0);
    QCOMPARE(resetClicks.count(), 0);
    QCOMPARE(game->tour().moveCount(), 100);
    QVERIFY(dialog->isVisible());
    QVERIFY(finalSquare->isEnabled());
}

void VictoryTest::okGivesInputBackAndTheFinalSquareShowsItAgain() {
    auto game = uitest::startGame();
    uitest::playTour(*game, 100);
    // A QPointer turns null if the dialog is destroyed, so the later checks can tell a hidden
    // dialog from a deleted one.
    QPointer<QWidget> dialog = victoryDialog(*game);
    QVERIFY(QTest::qWaitFor([&] { return dialog->isVisible(); }));
    // Where the player leaves it is where it comes back.
    const QPoint leftAt = dialog->pos() + QPoint(31, -17);
    // The offset takes the dialog away from the middle; if it were centred again on its return,
    // the position would not match.
    dialog->move(leftAt);
    // Remembered to compare later: a native window made anew would not be the one noted here,
    // though the widget might be the same.
    const WId nativeWindow = dialog->windowHandle()->winId();

    uitest::click(dialog->findChild<QWidget*>(QStringLiteral("ok")));
    QVERIFY(QTest::qWaitFor([&] { return !dialog->isVisible(); }));
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    ui::GraphicalButton* finalSquare = game->square(uitest::tour().back());
    // Now the click has to arrive, in contrast to the test above, and its only effect is to bring
    // the dialog back: the move count stays at 100.
    QSignalSpy squareClicks(finalSquare, &QAbstractButton::clicked);
    uitest::click(finalSquare);
    QCOMPARE(squareClicks.count(), 1);
    QVERIFY(!dialog.isNull());  // the same dialog, kept hidden
    QCOMPARE(victoryDialog(*game), dialog.data());
    QVERIFY(QTest::qWaitFor([&] { return dialog->isVisible(); }));
    QCOMPARE(dialog->pos(), leftAt);
    QCOMPARE(dialog->windowHandle()->winId(), nativeWindow);  // hidden, not made anew
    QCOMPARE(game->tour().moveCount(), 100);
    QCOMPARE(QApplication::activeModalWidget(), dialog.data());

    // After OK again, Reset starts a new game.
    uitest::click(dialog->findChild<QWidget*>(QStringLiteral("ok")));
    // The dialog has to be gone first, or the click on Reset would be refused.
    QVERIFY(QTest::qWaitFor([&] { return !dialog->isVisible(); }));
    uitest::click(resetButton(*game));
    QCOMPARE(game->tour().moveCount(), 1);
    QCOMPARE(game->square(uitest::tour().back())->text(), QStringLiteral("0"));
}

void VictoryTest::closeBoxActsAsOkAndEscapeDoesNothing() {
    auto game = uitest::startGame();
    uitest::playTour(*game, 100);
    QPointer<QWidget> dialog = victoryDialog(*game);
    QVERIFY(QTest::qWaitFor([&] { return dialog->isVisible(); }));

    // A QDialog normally closes on Escape; this one has to stay open. The key is handled before
    // keyClick() returns, so the check needs no wait.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(dialog->isVisible());

    // close() returns false when the widget does not accept the close event, yet the dialog must
    // disappear all the same, as after OK.
    QVERIFY(!dialog->close());  // hidden, not destroyed
    QVERIFY(QTest::qWaitFor([&] { return !dialog->isVisible(); }));
    // Runs the event loop once, so that a deletion put off until later would happen now and be
    // caught by the next check.
    QTest::qWait(0);
    QVERIFY(!dialog.isNull());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QSignalSpy resetClicks(qobject_cast<QAbstractButton*>(resetButton(*game)),
                           &QAbstractButton::clicked);
    uitest::click(resetButton(*game));
    // Shows that the main window takes input again after the close box, just as it does after OK.
    QCOMPARE(resetClicks.count(), 1);
    QCOMPARE(game->tour().moveCount(), 1);
}

QTEST_MAIN(VictoryTest)
#include "victory_test.moc"
