// The one handler of the toolkit's messages, in a child process as the game
// runs it, its standard error read: what reaches the player and what does not.
#include <QLoggingCategory>
#include <QtTest>
#include <cstdlib>

#include "child_stderr.h"
#include "desktop/display_check.h"
#include "desktop/message_router.h"

namespace {

// The toolkit's own handler behind the router, as in the game.
void asInTheGame() {
    qInstallMessageHandler(nullptr);
    desktop::routeToolkitMessages();
}

// The bridge's complaints, with and without its category, and one of another
// kind, as they reach the message handler.
void sayBridgeComplaintsAndAnotherWarning() {
    const QLoggingCategory bridge("qt.accessibility.atspi");
    qWarning("QSpiApplication::notifyKeyboardListenerCallback with no queued key called");
    qWarning() << "QSpiApplication::keyEventError "
               << "org.freedesktop.DBus.Error.NoReply";
    qCWarning(bridge) << "Could not find accessible on path:";
    qWarning("QWidget::repaint: Recursive repaint detected");
}

// The toolkit as it starts: an attempt it recovers from, why a library did
// not load, and a warning of another kind.
void sayWhatTheToolkitSaysAsItStarts() {
    const QLoggingCategory plugins("qt.qpa.plugin");
    const QLoggingCategory libraries("qt.core.library");
    qCWarning(plugins,
              "Could not load the Qt platform plugin \"wayland\" in \"\" even though it "
              "was found.");
    qCDebug(libraries, "QLibraryPrivate::loadPlugin failed on \"libqwayland-egl.so\"");
    qWarning("QFont::setPointSizeF: Point size <= 0 (0.000000), must be greater than 0");
}

void startTheToolkit() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);  // a display named
    desktop::exitCleanlyWhenToolkitCannotStart();
}

}  // namespace

class MessageRouterTest : public QObject {
    Q_OBJECT
  private slots:
    void bridgeComplaintsStayOffTheTerminalUnlessAsked() {
        const auto quiet = desktoptest::endingOfAChild([] {
            asInTheGame();
            sayBridgeComplaintsAndAnotherWarning();
        });
        QCOMPARE(quiet.stderrText, QByteArray("QWidget::repaint: Recursive repaint detected\n"));

        const auto asked = desktoptest::endingOfAChild([] {
            asInTheGame();
            QLoggingCategory::setFilterRules(QStringLiteral("qt.accessibility.atspi.warning=true"));
            sayBridgeComplaintsAndAnotherWarning();
        });
        QCOMPARE(asked.stderrText.count('\n'), 4);
        QVERIFY(asked.stderrText.contains("QSpiApplication::keyEventError"));
        QVERIFY(asked.stderrText.contains("Could not find accessible on path"));
    }

    // Once it has started, what it said that is not about its attempts reaches
    // the player; its attempts, recovered from, do not.
    void aStartUpWarningOfAnotherKindReachesThePlayer() {
        const auto ending = desktoptest::endingOfAChild([] {
            asInTheGame();
            startTheToolkit();
            sayWhatTheToolkitSaysAsItStarts();
            desktop::endCleanlyWhenDisplayIsLost();
            qWarning("after the start");
        });
        QCOMPARE(ending.stderrText,
                 QByteArray("QFont::setPointSizeF: Point size <= 0 (0.000000), must be greater "
                            "than 0\nafter the start\n"));
        QCOMPARE(ending.status, 0);
    }

    // When it gives up, everything it said is in the one line, its last words last.
    void theToolkitGivingUpIsToldInOneLine() {
        const auto ending = desktoptest::endingOfAChild([] {
            asInTheGame();
            startTheToolkit();
            sayWhatTheToolkitSaysAsItStarts();
            qFatal(
                "This application failed to start because no Qt platform plugin could be "
                "initialized.");
        });
        QCOMPARE(ending.stderrText.count('\n'), 1);
        QVERIFY2(ending.stderrText.startsWith(
                     "knights-tour: cannot start on the display named (QT_QPA_PLATFORM=offscreen"),
                 ending.stderrText.constData());
        for (const char* said :
             {"Could not load the Qt platform plugin \"wayland\"", "loadPlugin failed on",
              "Point size <= 0", "no Qt platform plugin could be initialized."}) {
            QVERIFY2(ending.stderrText.contains(said), said);
        }
        QVERIFY(ending.stderrText.endsWith("could be initialized.\n"));
        QCOMPARE(ending.status, 1);
    }

    // However the calls come, none of the toolkit's messages is lost: here the
    // display watched without the router installed first.
    void noOrderOfTheCallsLosesAMessage() {
        const auto ending = desktoptest::endingOfAChild([] {
            qInstallMessageHandler(nullptr);
            desktop::endCleanlyWhenDisplayIsLost();
            qWarning("a warning of the running game");
        });
        QCOMPARE(ending.stderrText, QByteArray("a warning of the running game\n"));
    }
};

QTEST_GUILESS_MAIN(MessageRouterTest)
#include "message_router_test.moc"
