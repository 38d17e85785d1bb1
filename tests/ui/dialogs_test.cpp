// The About and rules dialogs opened from the menu bar with the mouse, and
// closing the main window with and without a dialog open.

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "game_driver.h"
#include "ui/rules_dialog.h"

namespace {

// Clicks the middle of the item's rectangle in the menu bar instead of triggering its action. An
// action triggered from code would run even under a modal dialog, and the tests below also need to
// see the click refused.
void clickCommand(ui::MainWindow& game, const char* name) {
    QMenuBar* bar = game.menuBar();
    uitest::click(bar, bar->actionGeometry(uitest::menuItem(game, QLatin1String(name))).center());
}

// The search goes through all descendants and finds hidden dialogs too, so an empty list means
// that the dialog no longer exists, not merely that it is out of sight.
QList<QWidget*> dialogsNamed(ui::MainWindow& game, const QString& name) {
    return game.findChildren<QWidget*>(name);
}

// What one label of the About dialog must look like: its object name, its text and its top left
// corner within the dialog. An empty text means that the label need only have some text.
struct Line {
    const char* name;
    QString text;
    QPoint place;
};

// The face named, where the desktop has it, or one of its registered stand-ins.
bool isNamedFaceOrStandIn(const QFont& font, const QString& named) {
    // QFont::family() gives the family asked for, not the one the desktop finally matched, so this
    // checks the game's choice of font and not what is installed.
    return font.family() == named ||
           QFont::substitutes(named).contains(font.family(), Qt::CaseInsensitive);
}

}  // namespace

class DialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void openedTwiceMadeAnewAndCentred_data();
    void openedTwiceMadeAnewAndCentred();
    void mainWindowKeepsItsLookAndFocus_data();
    void mainWindowKeepsItsLookAndFocus();
    void screenReaderPressesRefusedWhileADialogIsOpen();
    void announcedToAssistiveTechnology();
    void aboutLines();
    void rulesTextShownWhole();
    void closeBoxIgnoredWhileADialogIsOpen();
    void closingAlreadyMinimisedEndsAtOnce();
    // Last: it runs the application's event loop until the game ends it.
    void closingShrinksTheWindowThenEndsTheProgram();
};

// As the game names itself; its windows' icon takes the same name.
void DialogsTest::initTestCase() {
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.knightstour"));
}

// The command is the name of the menu action, the name is the dialog's object name, and the title
// is what its title bar must show.
void DialogsTest::openedTwiceMadeAnewAndCentred_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::newRow("О программе") << "about"
                                 << "aboutDialog"
                                 << "О программе" << QSize(405, 143);
    QTest::newRow("Правила") << "rules"
                             << "rulesDialog"
                             << "Правила игры." << QSize(437, 200);
}

void DialogsTest::openedTwiceMadeAnewAndCentred() {
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    auto game = uitest::startGame();
    for (int opening = 1; opening <= 2; ++opening) {
        QVERIFY(dialogsNamed(*game, name).isEmpty());
        clickCommand(*game, command.toLatin1().constData());
        QCOMPARE(dialogsNamed(*game, name).size(), 1);
        QPointer<QWidget> dialog = dialogsNamed(*game, name).front();
        QVERIFY(QTest::qWaitFor([&] { return dialog->isVisible(); }));
        QVERIFY(dialog->isWindow());
        QVERIFY(dialog->isEnabled());
        QCOMPARE(QApplication::activeModalWidget(), dialog.data());
        QCOMPARE(dialog->windowTitle(), title);
        QCOMPARE(dialog->size(), size);
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        QVERIFY(!(dialog->windowFlags() & Qt::WindowMinMaxButtonsHint));
        QVERIFY(!dialog->windowIcon().isNull());
        // The installed icon's name, which no icon theme reads as another
        // program's; the pixels are the program's own three sizes.
        QCOMPARE(dialog->windowIcon().name(), QStringLiteral("org.example.knightstour"));
        QCOMPARE(dialog->windowIcon().availableSizes(),
                 (QList<QSize>{QSize(16, 16), QSize(32, 32), QSize(48, 48)}));
        QVERIFY2(uitest::isCentredOnScreen(*dialog), qPrintable(QString::number(opening)));
        QTest::keyClick(dialog, Qt::Key_Escape);  // closes neither
        QVERIFY(dialog->isVisible());

        // The main window refuses input: no square, no Reset, no menu bar.
        QSignalSpy squareOneClicks(game->square(1), &QAbstractButton::clicked);
        uitest::click(game->square(1));
        QCOMPARE(squareOneClicks.count(), 0);
        QVERIFY(!game->square(13)->isEnabled());
        clickCommand(*game, "about");
        clickCommand(*game, "rules");
        QCOMPARE(dialogsNamed(*game, QStringLiteral("aboutDialog")).size() +
                     dialogsNamed(*game, QStringLiteral("rulesDialog")).size(),
                 1);

        dialog->move(dialog->pos() + QPoint(40, 25));  // the next one is centred again
        QVERIFY(dialog->close());
        QVERIFY(QTest::qWaitFor(
            [&] { return dialog.isNull(); }));  // destroyed; the next opening makes a new one
        QVERIFY(QApplication::activeModalWidget() == nullptr);

        // Input is given back.
        uitest::click(game->square(1));
        QCOMPARE(squareOneClicks.count(), 1);
        QVERIFY(game->square(13)->isEnabled());
        uitest::click(game->findChild<QWidget*>(QStringLiteral("reset")));
        QVERIFY(!game->square(13)->isEnabled());
    }
}

void DialogsTest::mainWindowKeepsItsLookAndFocus_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("О программе") << "about";
    QTest::newRow("Правила") << "rules";
}

// While the dialog is open the main window looks just the same, menu bar and
// all, and it has its keyboard focus back when it closes.
void DialogsTest::mainWindowKeepsItsLookAndFocus() {
    QFETCH(QString, command);
    auto game = uitest::startGame();
    uitest::clickSquare(*game, 1);  // some squares offered, others greyed
    // The focus is set before the first picture is taken, so that a focus mark, if drawn, stands
    // in both pictures.
    game->square(13)->setFocus(Qt::TabFocusReason);
    // grab() draws the window itself and does not copy the screen, so a dialog lying over it
    // cannot spoil the comparison.
    const QImage before = game->grab().toImage();

    clickCommand(*game, command.toLatin1().constData());
    QWidget* dialog = QApplication::activeModalWidget();
    QVERIFY(dialog != nullptr);
    QVERIFY(QTest::qWaitFor([&] { return dialog->isVisible(); }));
    // Disabling the main window to block its input would grey its buttons and fail here.
    QVERIFY(game->grab().toImage() == before);

    QVERIFY(dialog->close());
    // focusWidget() is the child the window remembers as focused, so the check does not depend on
    // the desktop having made the window active again.
    QCOMPARE(game->focusWidget(), game->square(13));
}

// A screen reader presses buttons and menu commands through their accessible
// actions, which the dialog's modality does not stop: the game refuses them.
namespace {

// Finds a menu bar item by the name a screen reader would speak, which is the visible text and not
// the action's object name. Gives null if no item has that name.
QAccessibleInterface* menuBarItem(QMenuBar* bar, const QString& name) {
    QAccessibleInterface* menuBar = QAccessible::queryAccessibleInterface(bar);
    for (int i = 0; i < menuBar->childCount(); ++i) {
        if (menuBar->child(i)->text(QAccessible::Name) == name) {
            return menuBar->child(i);
        }
    }
    return nullptr;
}

// Paints of one widget, counted.
class PaintCounter : public QObject {
  public:
    // Qt drops an event filter when the filter object is destroyed, so a counter local to a loop
    // pass stops counting at the end of that pass.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

  protected:
    // Returning false passes the event on, so the widget still paints as usual while it is
    // counted.
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

}  // namespace

// While a dialog is open a screen reader finds the square and Reset
// unavailable, as it finds a disabled window's buttons: no actions to offer,
// and a press sent anyway neither clicks nor draws the button pressed in.
void DialogsTest::screenReaderPressesRefusedWhileADialogIsOpen() {
    auto game = uitest::startGame();
    uitest::clickSquare(*game, 1);  // square 13 is offered
    QWidget* reset = game->findChild<QWidget*>(QStringLiteral("reset"));
    const std::pair<QAbstractButton*, QString> buttons[] = {
        {game->square(13), QStringLiteral("square 13")},
        {qobject_cast<QAbstractButton*>(reset), QStringLiteral("Сброс")}};
    const QString press = QAccessibleActionInterface::pressAction();

    clickCommand(*game, "about");
    QWidget* dialog = QApplication::activeModalWidget();
    QVERIFY(dialog != nullptr);
    QVERIFY(QTest::qWaitFor([&] { return dialog->isVisible(); }));
    for (const auto& [button, name] : buttons) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY2(accessible->state().disabled, qPrintable(name));
        QVERIFY2(accessible->actionInterface()->actionNames().isEmpty(), qPrintable(name));
        QTest::qWait(20);  // whatever was due to be drawn is drawn
        // The counter starts only after the wait above, so any paint it sees comes from the press.
        PaintCounter paints(button);
        accessible->actionInterface()->doAction(press);
        QVERIFY2(!button->isDown(), qPrintable(name));
        QTest::qWait(300);  // a pressed button clicks 100 ms later
        QVERIFY2(!button->isDown(), qPrintable(name));
        QCOMPARE(paints.paints, 0);
    }
    menuBarItem(game->menuBar(), QStringLiteral("Правила"))->actionInterface()->doAction(press);
    // The click on square 1 is the only move; a press on square 13 that got through would have
    // made it 2.
    QCOMPARE(game->tour().moveCount(), 1);
    QVERIFY(game->tour().square(13).clickable);  // no Reset either
    QCOMPARE(dialogsNamed(*game, QStringLiteral("rulesDialog")).size(), 0);
    QCOMPARE(QApplication::activeModalWidget(), dialog);

    QVERIFY(dialog->close());
    for (const auto& [button, name] : buttons) {
        // The state is asked for again on the same buttons: closing the dialog must bring back
        // both the enabled state and the two actions, in this order.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY2(!accessible->state().disabled, qPrintable(name));
        QCOMPARE(accessible->actionInterface()->actionNames(),
                 QStringList({press, QAccessibleActionInterface::setFocusAction()}));
    }
    QAccessible::queryAccessibleInterface(game->square(13))->actionInterface()->doAction(press);
    // The accessible press clicks only after its short delay, so the second move has to be waited
    // for.
    QVERIFY(QTest::qWaitFor([&] { return game->tour().moveCount() == 2; }));
}

// The main window's title is a single blank, so its accessible name has to be given separately;
// without one a screen reader would have nothing to announce.
void DialogsTest::announcedToAssistiveTechnology() {
    auto game = uitest::startGame();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(game.get());
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Ход конём"));
    QCOMPARE(game->windowTitle(), QStringLiteral(" "));  // the title bar stays empty

    const std::pair<const char*, QString> commands[] = {{"about", QStringLiteral("О программе")},
                                                        {"rules", QStringLiteral("Правила игры.")}};
    for (const auto& [command, title] : commands) {
        clickCommand(*game, command);
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog != nullptr);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(dialog);
        QCOMPARE(iface->role(), QAccessible::Dialog);
        QCOMPARE(iface->text(QAccessible::Name), title);
        QVERIFY(dialog->close());
    }
}

void DialogsTest::aboutLines() {
    auto game = uitest::startGame();
    clickCommand(*game, "about");
    QWidget* about = game->findChild<QWidget*>(QStringLiteral("aboutDialog"));
    QVERIFY(about != nullptr);
    const Line lines[] = {
        {"studio", QStringLiteral("Zavrin Studio"), {141, 16}},
        {"version", QStringLiteral("Version " KNIGHTS_TOUR_VERSION), {141, 56}},
        {"website", {}, {86, 96}},
    };
    for (const Line& line : lines) {
        auto* label = about->findChild<QLabel*>(QLatin1String(line.name));
        QVERIFY2(label != nullptr, line.name);
        if (!line.text.isEmpty()) {
            QCOMPARE(label->text(), line.text);
        } else {
            QVERIFY(!label->text().isEmpty());  // the web address
        }
        QCOMPARE(label->pos(), line.place);
        // A label exactly as large as its hint neither cuts its text nor leaves slack, whichever
        // font the desktop supplies.
        QCOMPARE(label->size(), label->sizeHint());
        QVERIFY(!label->wordWrap());
        QVERIFY(isNamedFaceOrStandIn(label->font(), QStringLiteral("MS Sans Serif")));
        QCOMPARE(label->font().pointSizeF(), 12.0);
        QVERIFY(label->font().bold());
        // Widths vary with the font, so the fit is checked too: in a dialog 405 pixels wide, a
        // label starting at 86 may be at most 319 wide.
        QVERIFY(about->rect().contains(label->geometry()));
    }
    QVERIFY(about->close());
}

void DialogsTest::rulesTextShownWhole() {
    auto game = uitest::startGame();
    clickCommand(*game, "rules");
    QWidget* rules = game->findChild<QWidget*>(QStringLiteral("rulesDialog"));
    QVERIFY(rules != nullptr);
    auto* label = rules->findChild<QLabel*>(QStringLiteral("rulesText"));
    QVERIFY(label != nullptr);
    QCOMPARE(
        label->text(),
        QStringLiteral("Короче, тут такая хрень: у тебя есть конявка, и ты должен ей пройтись по "
                       "всем клеточкам. Возможный ход она тебе покажет одним цветом, а там где ты "
                       "уже наступал - другим. Вот. Ходит наша лошадь по правилам шахмат  (лошадка "
                       "ходит буквой \"Г\"). Спасибо за внимание!!!"));
    QCOMPARE(label->geometry(), QRect(32, 32, 377, 137));
    QVERIFY(label->wordWrap());
    QVERIFY(label->alignment() & Qt::AlignLeft);
    QVERIFY(isNamedFaceOrStandIn(label->font(), QStringLiteral("Book Antiqua")));
    QCOMPARE(label->font().pointSizeF(), 11.25);
    // The height the text takes when wrapped to the label's 377 pixels. It must exceed two lines,
    // which shows that it really wraps, and stay within the label's 137, or the end would be cut
    // off.
    const int needed = label->heightForWidth(label->width());
    QVERIFY2(needed > 2 * label->fontMetrics().height() && needed <= label->height(),
             qPrintable(QStringLiteral("the text needs %1 pixels").arg(needed)));
    QVERIFY(rules->close());
}

void DialogsTest::closeBoxIgnoredWhileADialogIsOpen() {
    auto game = uitest::startGame();
    clickCommand(*game, "rules");
    QPointer<QWidget> rules = game->findChild<QWidget*>(QStringLiteral("rulesDialog"));
    QVERIFY(QTest::qWaitFor([&] { return rules->isVisible(); }));
    // close() gives false when the window turns the request down.
    QVERIFY(!game->close());
    // Shrinking or hiding might come through the event queue, so it is given time to happen before
    // the window is checked.
    QTest::qWait(20);
    QVERIFY(game->isVisible());
    QVERIFY(!game->isMinimized());
    QVERIFY(rules->isVisible());

    // With the victory dialog open as well.
    QVERIFY(rules->close());
    // With the rules dialog gone, the victory dialog alone must be what refuses the next close.
    QVERIFY(QTest::qWaitFor([&] { return rules.isNull(); }));
    uitest::playTour(*game, 100);
    QWidget* victory = game->findChild<QWidget*>(QStringLiteral("victoryDialog"));
    QVERIFY(QTest::qWaitFor([&] { return victory->isVisible(); }));
    QVERIFY(!game->close());
    QTest::qWait(20);
    QVERIFY(game->isVisible());
    QVERIFY(!game->isMinimized());
}

// The normal close first shrinks the window and refuses that first request. Here there is nothing
// left to shrink, so the first request is accepted.
void DialogsTest::closingAlreadyMinimisedEndsAtOnce() {
    auto game = uitest::startGame();
    game->showMinimized();
    QVERIFY(QTest::qWaitFor([&] { return game->isMinimized(); }));
    QVERIFY(game->close());
    QVERIFY(!game->isVisible());
}

void DialogsTest::closingShrinksTheWindowThenEndsTheProgram() {
    auto game = uitest::startGame();
    uitest::playTour(*game, 100);  // a finished tour leaves the hidden victory dialog behind
    QWidget* victory = game->findChild<QWidget*>(QStringLiteral("victoryDialog"));
    QVERIFY(QTest::qWaitFor([&] { return victory->isVisible(); }));
    // The OK button only hides the victory dialog; the pointer stays valid and is used again at
    // the end of the test.
    uitest::click(victory->findChild<QWidget*>(QStringLiteral("ok")));
    QVERIFY(QTest::qWaitFor([&] { return !victory->isVisible(); }));

    // What the window goes through, in order (a minimised window is also
    // told by the desktop that it is hidden; that is not its closing).
    struct Steps : QObject {
        QStringList seen;
        bool eventFilter(QObject*, QEvent* event) override {
            auto* window = qobject_cast<QWidget*>(parent());
            // This event comes with every change of state, including a restore, so the window is
            // asked whether it is now minimised.
            if (event->type() == QEvent::WindowStateChange && window->isMinimized()) {
                seen << QStringLiteral("minimised");
            } else if (event->type() == QEvent::Hide && !event->spontaneous()) {
                seen << QStringLiteral("hidden");
            }
            return false;
        }
    };
    auto* steps = new Steps;
    // The parent serves twice: the window deletes the recorder with itself, and the filter reads
    // the window through parent(), so it is set before the filter is installed.
    steps->setParent(game.get());
    game->installEventFilter(steps);

    bool firstClose = true;
    // The close is put off until the event loop runs; made before exec(), a request to quit would
    // come before there was a loop to end.
    QTimer::singleShot(0, game.get(), [&] { firstClose = game->close(); });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    // If the game never ends the loop, this does so after five seconds with status 2, so the test
    // fails on the status and does not hang. The aboutToQuit count alone could not tell the two
    // endings apart.
    connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    giveUp.start(5000);
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    const int status = QApplication::exec();
    giveUp.stop();

    QCOMPARE(status, 0);
    QCOMPARE(quitting.count(), 1);
    QVERIFY(!firstClose);  // the first close only shrinks it
    // The whole list is compared, so a step missing, repeated or out of order fails.
    QCOMPARE(steps->seen, (QStringList{QStringLiteral("minimised"), QStringLiteral("hidden")}));
    QVERIFY(!game->isVisible());
    QVERIFY(!victory->isVisible());
}

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
