// A monkey on the real window: random clicks on squares, Reset and the contact
// address, menu choices (clicked through the menus, or triggered as a screen
// reader does), the About and rules dialogs opened and closed, and whole tours
// now and then. After every event the window's board is checked against the
// play model; while a dialog is open, clicks on the main window must change
// nothing; however long the run, the widgets and objects of the windows do not
// pile up. Seeded: KT_MONKEY_SEED, KT_MONKEY_EVENTS; tools/monkey-long runs it
// long.

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>
#include <functional>
#include <random>

#include "engine/knight_targets.h"
#include "tests/random_play/invariants.h"
#include "ui/graphical_button.h"
#include "ui/main_window.h"
#include "ui/picture_library.h"
#include "ui/victory_dialog.h"

using board_invariants::PlayModel;

namespace {

quint64 fromEnvironment(const char* name, quint64 fallback) {
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

}  // namespace

// Counts what the contact address asks the desktop to open.
class MailCatcher : public QObject {
    Q_OBJECT
  public:
    int opened = 0;
  public slots:
    void open(const QUrl&) { ++opened; }
};

class Monkey : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    void runMonkey();

  private:
    void step();
    void clickSquare();
    void chooseOption();
    void clickThroughMenus(QAction* item);
    void verifyOpenMenu(const QMenu* menu);
    void openDialogAndPokeTheWindow(const char* command);
    void clickWhileBlocked();
    void dismissVictoryIfShown();
    void clickAt(QWidget* widget, QPoint at = {});
    void verifyBoard(const char* after);
    void verifyNothingPilesUp();
    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random); }

    std::unique_ptr<ui::MainWindow> game;
    PlayModel model;
    MailCatcher mail;
    std::mt19937_64 random;
    quint64 seed = 0;
    int event = 0;
    int victoriesSeen = 0;
    int dialogsOpened = 0;
    int blockedClicks = 0;
    int menuClicks = 0;
    qsizetype objectsAtRest = -1;
    bool touring = false;
};

void Monkey::initTestCase() {
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &mail, "open");
    seed = fromEnvironment("KT_MONKEY_SEED", 7301);
    random.seed(seed);
    game = std::make_unique<ui::MainWindow>();
    game->showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(game.get()));
}

void Monkey::cleanupTestCase() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    game.reset();
}

void Monkey::runMonkey() {
    const auto events = static_cast<int>(fromEnvironment("KT_MONKEY_EVENTS", 4000));
    qInfo("monkey seed %llu, %d events (KT_MONKEY_SEED, KT_MONKEY_EVENTS)", seed, events);
    for (event = 0; event < events; ++event) {
        step();
        if (QTest::currentTestFailed()) {
            qWarning("replay with KT_MONKEY_SEED=%llu KT_MONKEY_EVENTS=%d", seed, event + 1);
            return;
        }
    }
    qInfo(
        "%d victories, %d dialogs, %d clicks refused behind a dialog, %d items clicked in the "
        "menus, %lld objects at rest",
        victoriesSeen, dialogsOpened, blockedClicks, menuClicks,
        static_cast<long long>(objectsAtRest));
    QVERIFY(victoriesSeen > 0);
    QVERIFY(dialogsOpened > 0);
    QVERIFY(mail.opened > 0);
    QVERIFY(menuClicks > 0);
}

void Monkey::step() {
    // Now and then a game is played straight through, so that tours get finished.
    if (model.path().size() == 1 && model.offers().empty()) {
        touring = chance(0.3);
    }
    if (touring && model.path().size() > 1 && model.offers().empty()) {
        touring = false;  // finished, or a dead end
    }
    const int roll = touring ? 0 : pick(0, 99);
    if (roll < 80) {
        clickSquare();
    } else if (roll < 84) {
        model.clickReset();
        clickAt(game->findChild<QWidget*>(QStringLiteral("reset")));
        verifyBoard("Reset");
    } else if (roll < 94) {
        chooseOption();
    } else if (roll < 96) {
        openDialogAndPokeTheWindow(chance(0.5) ? "about" : "rules");
    } else if (roll < 97) {
        const int before = mail.opened;
        clickAt(game->findChild<QWidget*>(QStringLiteral("contact")), QPoint(3, 3));
        QCOMPARE(mail.opened, before + 1);
    } else {
        // A click on the background, between the controls, changes nothing.
        clickAt(game->centralWidget(), QPoint(5, 5));
        verifyBoard("click on the background");
    }
    dismissVictoryIfShown();
    verifyNothingPilesUp();
}

// Mostly the offered square with the fewest onward moves, so that tours get
// finished; sometimes any square at all, disabled ones included.
void Monkey::clickSquare() {
    int n = pick(1, engine::squareCount);
    const std::vector<int> offers = model.offers();
    if (!offers.empty() && (touring || chance(0.85))) {
        n = offers[static_cast<std::size_t>(pick(0, static_cast<int>(offers.size()) - 1))];
        int fewest = 99;
        for (int candidate : offers) {
            int onward = 0;
            for (int t : engine::knightTargets(candidate)) {
                onward += model.visited(t) ? 0 : 1;
            }
            if (onward < fewest && (touring || chance(0.9))) {
                fewest = onward;
                n = candidate;
            }
        }
    } else if (model.path().size() == 1 && (touring || chance(0.5))) {
        n = 1;
    }
    model.clickSquare(n);
    clickAt(game->square(n));
    verifyBoard("square click");
}

void Monkey::chooseOption() {
    const int which = pick(0, 9);
    QString name;
    std::function<void()> inModel;  // taken after the event: open menus show the state before it
    if (which < 6) {
        name = QStringLiteral("colour%1").arg(which + 1);
        inModel = [this, which] { model.clickColour(which + 1); };
    } else if (which < 8) {
        name = QStringLiteral("format%1").arg(which - 5);
        inModel = [this, which] { model.clickFormat(which - 5); };
    } else {
        name = QStringLiteral("knight%1").arg(which - 7);
        inModel = [this, which] { model.clickKnight(which - 7); };
    }
    auto* action = game->findChild<QAction*>(name);
    QVERIFY(action != nullptr);
    if (chance(0.5)) {
        clickThroughMenus(action);
    } else {
        action->trigger();  // a disabled item ignores it, as the model does
    }
    inModel();
    verifyBoard(qPrintable(name));
}

// Opens the item's menu from the menu bar and each submenu in turn, then
// clicks the item. A click on a disabled item leaves the menus open; they are
// then closed with Escape, one at a time.
void Monkey::clickThroughMenus(QAction* item) {
    std::vector<QMenu*> menus;
    for (auto* menu = qobject_cast<QMenu*>(item->parent()); menu != nullptr;
         menu = qobject_cast<QMenu*>(menu->parent())) {
        menus.insert(menus.begin(), menu);
    }
    QVERIFY(!menus.empty());
    QMenuBar* bar = game->menuBar();
    clickAt(bar, bar->actionGeometry(menus.front()->menuAction()).center());
    for (std::size_t i = 0; i < menus.size(); ++i) {
        QMenu* menu = menus[i];
        QVERIFY2(QTest::qWaitFor([&] { return menu->isVisible(); }),
                 qPrintable(menu->objectName() + QStringLiteral(" did not open")));
        verifyOpenMenu(menu);
        QAction* next = i + 1 < menus.size() ? menus[i + 1]->menuAction() : item;
        clickAt(menu, menu->actionGeometry(next).center());
    }
    ++menuClicks;
    if (item->isEnabled()) {
        QVERIFY2(QApplication::activePopupWidget() == nullptr, "a menu stayed open");
    }
    for (int open = 0; QApplication::activePopupWidget() != nullptr; ++open) {
        QVERIFY2(open < static_cast<int>(menus.size()), "Escape closes no menu");
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    }
}

// An open menu's option items are checked and enabled as the model says.
void Monkey::verifyOpenMenu(const QMenu* menu) {
    for (QAction* action : menu->actions()) {
        const QString name = action->objectName();
        const int k = name.right(1).toInt();
        bool checked = false;
        bool enabled = false;
        if (name.startsWith(QStringLiteral("colour"))) {
            checked = model.colour() == k;
            enabled = model.colourEnabled(k);
        } else if (name.startsWith(QStringLiteral("format"))) {
            checked = model.format() == k;
            enabled = model.formatEnabled(k);
        } else if (name.startsWith(QStringLiteral("knight"))) {
            checked = model.knight() == k;
            enabled = model.knightEnabled(k);
        } else {
            continue;  // a submenu
        }
        if (action->isChecked() != checked || action->isEnabled() != enabled) {
            QFAIL(qPrintable(QStringLiteral("event %1, seed %2: item %3 shows checked %4, "
                                            "enabled %5")
                                 .arg(event)
                                 .arg(seed)
                                 .arg(name)
                                 .arg(action->isChecked())
                                 .arg(action->isEnabled())));
        }
    }
}

// The dialog is opened by a click on its word in the menu bar; then the main
// window is poked while it is open, and it is closed with its close box.
void Monkey::openDialogAndPokeTheWindow(const char* command) {
    QMenuBar* bar = game->menuBar();
    auto* action = game->findChild<QAction*>(QString::fromLatin1(command));
    clickAt(bar, bar->actionGeometry(action).center());
    QWidget* dialog = QApplication::activeModalWidget();
    QVERIFY2(dialog != nullptr, command);
    ++dialogsOpened;
    for (int i = pick(1, 6); i > 0; --i) {
        clickWhileBlocked();
    }
    QVERIFY(!game->close());
    QVERIFY(game->isVisible());
    QPointer<QWidget> closing = dialog;
    dialog->close();
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(QTest::qWaitFor([&] { return closing.isNull(); }));  // About and rules go when closed
}

// A click anywhere on the main window while a dialog is open changes nothing.
void Monkey::clickWhileBlocked() {
    const int roll = pick(0, 3);
    if (roll == 0) {
        clickAt(game->findChild<QWidget*>(QStringLiteral("reset")));
    } else if (roll == 1) {
        QMenuBar* bar = game->menuBar();
        clickAt(bar, bar->actionGeometry(bar->actions().first()).center());
        QVERIFY2(QApplication::activePopupWidget() == nullptr, "a menu opened behind a dialog");
    } else {
        clickAt(game->square(pick(1, engine::squareCount)));
    }
    ++blockedClicks;
    verifyBoard("click behind a dialog");
}

void Monkey::dismissVictoryIfShown() {
    ui::VictoryDialog* victory = game->victoryDialog();
    const bool shown = victory != nullptr && victory->isVisible();
    if (model.victoryRequests() > victoriesSeen) {
        QVERIFY2(shown, "the tour is complete but no victory dialog");
        victoriesSeen = model.victoryRequests();
        QCOMPARE(QApplication::activeModalWidget(), victory);
        for (int i = pick(0, 3); i > 0; --i) {
            clickWhileBlocked();
        }
        clickAt(victory->findChild<QWidget*>(QStringLiteral("ok")));
        QVERIFY(!victory->isVisible());
    } else {
        QVERIFY2(!shown, "a victory dialog without a completed tour");
    }
}

// A click as the window system delivers it, to the window at the widget's
// place, so that a modal dialog can refuse it as it refuses the player's.
void Monkey::clickAt(QWidget* widget, QPoint at) {
    QVERIFY(widget != nullptr);
    QWidget* window = widget->window();
    const QPoint inWindow = widget->mapTo(window, at.isNull() ? widget->rect().center() : at);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inWindow);
}

void Monkey::verifyBoard(const char* after) {
    if (auto broken = board_invariants::check(game->tour(), game->appearance(), model)) {
        QFAIL(qPrintable(QStringLiteral("event %1 (%2), seed %3: %4")
                             .arg(event)
                             .arg(QString::fromLatin1(after))
                             .arg(seed)
                             .arg(QString::fromStdString(*broken))));
    }
    // The window shows what the board holds.
    for (int n = 1; n <= engine::squareCount; ++n) {
        const engine::Square& square = game->tour().square(n);
        ui::GraphicalButton* button = game->square(n);
        if (button->isEnabled() != square.clickable ||
            button->face().cacheKey() != ui::pixmapFor(square.picture).cacheKey() ||
            button->text() != QString::number(square.moveNumber)) {
            QFAIL(qPrintable(QStringLiteral("event %1: square %2 on screen differs from the tour")
                                 .arg(event)
                                 .arg(n)));
        }
    }
}

// Between events, with no dialog open, the windows hold what they held after
// the first victory (when the victory dialog has been made): a dialog, menu or
// picture made for each event and never freed would show on a long run.
void Monkey::verifyNothingPilesUp() {
    if (victoriesSeen == 0 || QApplication::activeModalWidget() != nullptr) {
        return;
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    qsizetype objects = windows.size();
    for (QWidget* window : windows) {
        objects += window->findChildren<QObject*>().size();
    }
    if (objectsAtRest < 0) {
        objectsAtRest = objects;
    }
    // A little room for what is made once, on first use.
    if (objects > objectsAtRest + 10) {
        QFAIL(qPrintable(QStringLiteral("event %1, seed %2: %3 objects in the windows, %4 after "
                                        "the first victory")
                             .arg(event)
                             .arg(seed)
                             .arg(objects)
                             .arg(objectsAtRest)));
    }
}

QTEST_MAIN(Monkey)
#include "monkey_test.moc"
