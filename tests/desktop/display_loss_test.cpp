// The display going away as the toolkit's threads report it: two threads that
// see the broken connection at the same moment end the game once, with one
// line.
#include <unistd.h>

#include <QtTest>
#include <barrier>
#include <thread>

#include "child_stderr.h"
#include "desktop/display_check.h"

namespace {

// In a child whose standard error is the pipe: two threads warn of the broken
// connection at once, as the event thread and the main thread do.
[[noreturn]] void loseTheDisplayInTwoThreads(const char* warning) {
    desktop::endCleanlyWhenDisplayIsLost();
    std::barrier together(2);
    auto report = [&] {
        together.arrive_and_wait();
        qWarning("%s", warning);
    };
    std::thread eventThread(report);
    report();
    eventThread.join();
    ::_exit(0);  // not reached when the warning ends the game
}

desktoptest::Ending endingOfAChildThatLosesItsDisplay(const char* warning) {
    return desktoptest::endingOfAChild([warning] { loseTheDisplayInTwoThreads(warning); });
}

}  // namespace

class DisplayLossTest : public QObject {
    Q_OBJECT
  private slots:
    void bothThreadsSeeItAndTheGameEndsOnce_data() {
        QTest::addColumn<QByteArray>("warning");
        QTest::newRow("X11") << QByteArray(
            "The X11 connection broke (error 1). Did the X11 server die?");
        QTest::newRow("Wayland") << QByteArray(
            "The Wayland connection broke. Did the Wayland compositor die?");
    }

    // Which thread gets there first varies: many rounds.
    void bothThreadsSeeItAndTheGameEndsOnce() {
        QFETCH(QByteArray, warning);
        const QByteArray once = "knights-tour: the display has gone away; the game ends.\n";
        for (int round = 0; round < 200; ++round) {
            const desktoptest::Ending ending =
                endingOfAChildThatLosesItsDisplay(warning.constData());
            QCOMPARE(ending.stderrText, once);
            QCOMPARE(ending.status, 1);
        }
    }
};

QTEST_GUILESS_MAIN(DisplayLossTest)
#include "display_loss_test.moc"
