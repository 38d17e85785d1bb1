#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QtTest>
#include <memory>
#include <vector>

#include "game_driver.h"
#include "ui/main_window.h"

namespace {

// Holds the keys as the toolkit's screen-reader bridge does while a reader
// listens (Qt 6.4 to 6.8, qspiapplicationadaptor.cpp): each key the window
// system delivers is kept from the window, and a copy of it is posted to the
// same receiver once the reader has answered, which here is when answer()
// is called.
class HeldKeys : public QObject {
  public:
    HeldKeys() { qApp->installEventFilter(this); }
    ~HeldKeys() override { qApp->removeEventFilter(this); }

    void answer() {
        for (auto& [receiver, key] : held_) {
            if (receiver != nullptr) {
                QCoreApplication::postEvent(receiver, key.release());
            }
        }
        held_.clear();
        QCoreApplication::processEvents();
    }

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!event->spontaneous() ||
            (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        held_.push_back(
            {receiver, std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(),
                                                   key->nativeScanCode(), key->nativeVirtualKey(),
                                                   key->nativeModifiers(), key->text())});
        return true;
    }

  private:
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QKeyEvent>>> held_;
};

// Steps of a player's keys as the window system delivers them, and the
// reader's answers in between.
enum class Step { AltDown, AltUp, XDown, XUp, SpaceDown, SpaceUp, F10Down, F10Up, Answer };

}  // namespace

Q_DECLARE_METATYPE(std::vector<Step>)

class MenuKeysTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        game = uitest::startGame();
        game->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(game.get()));
        game->square(1)->setFocus(Qt::TabFocusReason);
    }

    void cleanup() {
        reader.reset();
        game.reset();
    }

    // Whatever moment the reader answers at, one tap of Alt or F10 selects
    // "Опции" on the menu bar, and a second one leaves it; Alt held with
    // another key is no tap.
    void testTheMenuBarKeys_data() {
        QTest::addColumn<bool>("readerListens");
        QTest::addColumn<std::vector<Step>>("steps");
        QTest::addColumn<bool>("menuBarSelected");
        using enum Step;
        QTest::newRow("Alt, no reader") << false << std::vector{AltDown, AltUp} << true;
        QTest::newRow("Alt twice, no reader")
            << false << std::vector{AltDown, AltUp, AltDown, AltUp} << false;
        QTest::newRow("Alt with X, no reader")
            << false << std::vector{AltDown, XDown, XUp, AltUp} << false;
        QTest::newRow("Alt, the reader answering after the release")
            << true << std::vector{AltDown, AltUp, Answer} << true;
        QTest::newRow("Alt, the reader answering before the release")
            << true << std::vector{AltDown, Answer, AltUp, Answer} << true;
        QTest::newRow("Alt twice, the reader answering late")
            << true << std::vector{AltDown, AltUp, AltDown, AltUp, Answer} << false;
        QTest::newRow("Alt with X, the reader answering late")
            << true << std::vector{AltDown, XDown, XUp, AltUp, Answer} << false;
        QTest::newRow("F10, no reader") << false << std::vector{F10Down, F10Up} << true;
        QTest::newRow("F10, the reader answering late")
            << true << std::vector{F10Down, F10Up, Answer} << true;
        QTest::newRow("F10 twice, the reader answering late")
            << true << std::vector{F10Down, F10Up, Answer, F10Down, F10Up, Answer} << false;
        QTest::newRow("Space and F10, the reader answering late")
            << true << std::vector{SpaceDown, SpaceUp, F10Down, F10Up, Answer} << true;
        QTest::newRow("F10, then Alt, the reader answering late")
            << true << std::vector{F10Down, F10Up, Answer, AltDown, AltUp, Answer} << false;
    }

    void testTheMenuBarKeys() {
        QFETCH(bool, readerListens);
        QFETCH(std::vector<Step>, steps);
        QFETCH(bool, menuBarSelected);
        if (readerListens) {
            reader = std::make_unique<HeldKeys>();
        }
        for (Step step : steps) {
            play(step);
        }
        QMenuBar* bar = game->menuBar();
        QCOMPARE(bar->hasFocus(), menuBarSelected);
        QCOMPARE(bar->activeAction(), menuBarSelected
                                          ? uitest::menuItem(*game, QStringLiteral("optionsMenu"))
                                          : nullptr);
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        if (!menuBarSelected) {
            QCOMPARE(QApplication::focusWidget(), game->square(1));
        }
    }

    // A key after a tap of Alt the reader answered late goes to the menu bar,
    // not to the board: Down opens "Опции" and Return there opens "Доска".
    void testKeysAfterALateAltGoToTheMenus() {
        reader = std::make_unique<HeldKeys>();
        for (Step step : {Step::AltDown, Step::AltUp}) {
            play(step);
        }
        press(Qt::Key_Down, Qt::NoModifier);
        reader->answer();
        QMenu* options = uitest::menuNamed(*game, QStringLiteral("optionsMenu"));
        QVERIFY(options->isVisible());
        QCOMPARE(options->activeAction(), uitest::menuItem(*game, QStringLiteral("boardMenu")));
        QCOMPARE(game->tour().moveCount(), 1);
    }

  private:
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::simulateEvent(game->windowHandle(), true, key, modifiers, {}, false);
        QTest::simulateEvent(game->windowHandle(), false, key, Qt::NoModifier, {}, false);
    }

    void play(Step step) {
        QWindow* window = game->windowHandle();
        switch (step) {
            // Each key comes with the modifiers held before it, as from the X server.
            case Step::AltDown:
                QTest::simulateEvent(window, true, Qt::Key_Alt, Qt::NoModifier, {}, false);
                break;
            case Step::AltUp:
                QTest::simulateEvent(window, false, Qt::Key_Alt, Qt::AltModifier, {}, false);
                break;
            case Step::XDown:
                QTest::simulateEvent(window, true, Qt::Key_X, Qt::AltModifier, QStringLiteral("x"),
                                     false);
                break;
            case Step::XUp:
                QTest::simulateEvent(window, false, Qt::Key_X, Qt::AltModifier, QStringLiteral("x"),
                                     false);
                break;
            case Step::SpaceDown:
                QTest::simulateEvent(window, true, Qt::Key_Space, Qt::NoModifier,
                                     QStringLiteral(" "), false);
                break;
            case Step::SpaceUp:
                QTest::simulateEvent(window, false, Qt::Key_Space, Qt::NoModifier,
                                     QStringLiteral(" "), false);
                break;
            case Step::F10Down:
                QTest::simulateEvent(window, true, Qt::Key_F10, Qt::NoModifier, {}, false);
                break;
            case Step::F10Up:
                QTest::simulateEvent(window, false, Qt::Key_F10, Qt::NoModifier, {}, false);
                break;
            case Step::Answer:
                reader->answer();
                break;
        }
    }

    std::unique_ptr<ui::MainWindow> game;
    std::unique_ptr<HeldKeys> reader;
};

QTEST_MAIN(MenuKeysTest)
#include "menu_keys_test.moc"
