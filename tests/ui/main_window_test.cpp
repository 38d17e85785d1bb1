// The main window as built: where every control stands, what the title bar
// shows, the menu tree, a menu used with the mouse, and the contact link.

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "game_driver.h"

namespace {

// Stands in for the desktop: takes the address the game asks it to open.
class MailReceiver : public QObject {
    Q_OBJECT
  public:
    QStringList opened;
  public slots:
    void openMail(const QUrl& url) { opened << url.toString(); }
};

// One line per item, nested items indented: name, caption, and marks for a
// shortcut, a separator or a command that opens a menu.
void describeMenu(const QList<QAction*>& actions, int depth, QStringList& lines) {
    for (QAction* action : actions) {
        QString line = QString(depth * 2, QLatin1Char(' '));
        if (action->isSeparator()) {
            lines << line + QStringLiteral("separator");
            continue;
        }
        QMenu* menu = action->menu();
        line += (menu != nullptr ? menu->objectName() : action->objectName()) + QLatin1Char(' ') +
                action->text();
        if (!action->shortcut().isEmpty()) {
            line += QStringLiteral(" shortcut ") + action->shortcut().toString();
        }
        lines << line;
        if (menu != nullptr) {
            describeMenu(menu->actions(), depth + 1, lines);
        }
    }
}

QStringList menuTree(ui::Game& game) {
    QStringList lines;
    describeMenu(game.menuBar()->actions(), 0, lines);
    return lines;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void controlsStandInTheirPlaces_data();
    void controlsStandInTheirPlaces();
    void everySquareFollowsTheSquareRule();
    void clientAreaAndTitle();
    void nothingMovesWhenTheWindowGrows();
    void menuTreeIsExact();
    void optionItemsAfterCreationAndStartUp();
    void menuItemChosenWithTheMouse();
    void contactLabelAsksForItsMailtoAddress();
};

void MainWindowTest::controlsStandInTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("board frame") << "Label1" << QRect(104, 16, 353, 353);
    QTest::newRow("a1, bottom left") << "a1" << QRect(120, 328, 33, 33);
    QTest::newRow("a10, bottom right") << "a10" << QRect(408, 328, 33, 33);
    QTest::newRow("a91, top left") << "a91" << QRect(120, 40, 33, 33);
    QTest::newRow("a100, top right") << "a100" << QRect(408, 40, 33, 33);
    QTest::newRow("Reset") << "a0" << QRect(344, 400, 81, 25);
}

void MainWindowTest::controlsStandInTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    auto game = uitest::startGame();
    auto* control = game->centralWidget()->findChild<QWidget*>(name);
    QVERIFY2(control != nullptr, qPrintable(name));
    QCOMPARE(control->parentWidget(), game->centralWidget());
    QCOMPARE(control->geometry(), geometry);
    QVERIFY(control->isVisible());
}

void MainWindowTest::everySquareFollowsTheSquareRule() {
    auto game = uitest::startGame();
    for (int n = 1; n <= 100; ++n) {
        QCOMPARE(game->square(n)->objectName(), QStringLiteral("a%1").arg(n));
        QCOMPARE(game->square(n)->geometry(), uitest::expectedSquareRect(n));
    }
    // The contact label grows from its corner to fit its text, on one line.
    auto* contact = game->findChild<QLabel*>(QStringLiteral("Label10"));
    QVERIFY(contact != nullptr);
    QVERIFY(!contact->text().isEmpty());
    QCOMPARE(contact->pos(), QPoint(432, 464));
    QCOMPARE(contact->size(), contact->sizeHint());
    QVERIFY(!contact->wordWrap());
}

void MainWindowTest::clientAreaAndTitle() {
    auto game = uitest::startGame();
    QWidget* client = game->centralWidget();
    QCOMPARE(client->size(), QSize(540, 484));
    QCOMPARE(client->y(), game->menuBar()->geometry().bottom() + 1);
    QCOMPARE(game->height(), game->menuBar()->height() + 484);
    // The title bar and the taskbar show the icon only.
    QVERIFY2(game->windowHandle()->title().trimmed().isEmpty(),
             qPrintable(game->windowHandle()->title()));
    QVERIFY(!game->windowIcon().isNull());
    QVERIFY(uitest::isCentredOnScreen(*game));
}

void MainWindowTest::nothingMovesWhenTheWindowGrows() {
    auto game = uitest::startGame();
    QList<QRect> before;
    const QList<QWidget*> controls = game->centralWidget()->findChildren<QWidget*>();
    QVERIFY(controls.size() > 100);
    for (QWidget* w : controls) {
        before << w->geometry();
    }
    game->resize(game->width() + 200, game->height() + 100);
    QTRY_COMPARE(game->centralWidget()->size(), QSize(740, 584));
    for (qsizetype i = 0; i < controls.size(); ++i) {
        QVERIFY2(controls[i]->geometry() == before[i], qPrintable(controls[i]->objectName()));
    }
    QCOMPARE(game->centralWidget()->pos(), QPoint(0, game->menuBar()->height()));
}

void MainWindowTest::menuTreeIsExact() {
    auto game = uitest::startGame();
    const QStringList expected = {
        QStringLiteral("m1 Опции"),
        QStringLiteral("  m1m1 Доска"),
        QStringLiteral("    m1m4 Фотмат"),
        QStringLiteral("      m1m3m1 Вариант 1"),
        QStringLiteral("      m1m3m2 Вариант 2"),
        QStringLiteral("    m1m3 Цвет"),
        QStringLiteral("      m1m1m1 Цвет 1"),
        QStringLiteral("      m1m1m2 Цвет 2"),
        QStringLiteral("      m1m1m3 Цвет 3"),
        QStringLiteral("      m1m1m4 Цвет 4"),
        QStringLiteral("      m1m1m5 Цвет 5"),
        QStringLiteral("      m1m1m6 Цвет 6"),
        QStringLiteral("  m1m2 Конь"),
        QStringLiteral("    m1m2m1 Вариант 1"),
        QStringLiteral("    m1m2m2 Вариант 2"),
        QStringLiteral("m3 Правила"),
        QStringLiteral("m2 О программе"),
    };
    QCOMPARE(menuTree(*game), expected);
    // Every item is shown; the two commands run from the bar itself.
    for (const QString& line : expected) {
        QAction* item = uitest::menuItem(*game, line.trimmed().section(QLatin1Char(' '), 0, 0));
        QVERIFY2(item != nullptr && item->isVisible(), qPrintable(line));
    }
    QVERIFY(uitest::menuItem(*game, QStringLiteral("m3"))->menu() == nullptr);
    QVERIFY(uitest::menuItem(*game, QStringLiteral("m2"))->menu() == nullptr);
}

void MainWindowTest::optionItemsAfterCreationAndStartUp() {
    const QStringList options = {
        QStringLiteral("m1m3m1"), QStringLiteral("m1m3m2"), QStringLiteral("m1m2m1"),
        QStringLiteral("m1m2m2"), QStringLiteral("m1m1m1"), QStringLiteral("m1m1m2"),
        QStringLiteral("m1m1m3"), QStringLiteral("m1m1m4"), QStringLiteral("m1m1m5"),
        QStringLiteral("m1m1m6"),
    };
    {
        ui::Game created;  // before start-up: nothing checked, all enabled
        for (const QString& name : options) {
            QAction* item = uitest::menuItem(created, name);
            QVERIFY2(!item->isChecked() && item->isEnabled(), qPrintable(name));
        }
    }
    auto game = uitest::startGame();
    // Start-up chose format 1 and knight 1; no colour item is checked yet.
    const QStringList chosen = {QStringLiteral("m1m3m1"), QStringLiteral("m1m2m1")};
    for (const QString& name : options) {
        QAction* item = uitest::menuItem(*game, name);
        const bool isChosen = chosen.contains(name);
        QCOMPARE(item->isChecked(), isChosen);
        QCOMPARE(item->isEnabled(), !isChosen);
    }
    for (const QString& name :
         {QStringLiteral("m1"), QStringLiteral("m1m1"), QStringLiteral("m1m4"),
          QStringLiteral("m1m3"), QStringLiteral("m1m2"), QStringLiteral("m3"),
          QStringLiteral("m2")}) {
        QAction* item = uitest::menuItem(*game, name);
        QVERIFY2(item->isEnabled() && !item->isChecked(), qPrintable(name));
    }
}

// Опции > Доска > Фотмат > Вариант 2, each step a click where the player clicks.
void MainWindowTest::menuItemChosenWithTheMouse() {
    auto game = uitest::startGame();
    uitest::playTour(*game, 3);
    QCOMPARE(game->board().moveCount.value(), 3);

    QMenuBar* bar = game->menuBar();
    uitest::click(bar, bar->actionGeometry(uitest::menuItem(*game, QStringLiteral("m1"))).center());
    QMenu* path[] = {uitest::menuNamed(*game, QStringLiteral("m1")),
                     uitest::menuNamed(*game, QStringLiteral("m1m1")),
                     uitest::menuNamed(*game, QStringLiteral("m1m4"))};
    const QString next[] = {QStringLiteral("m1m1"), QStringLiteral("m1m4"),
                            QStringLiteral("m1m3m2")};
    for (std::size_t i = 0; i < std::size(path); ++i) {
        QTRY_VERIFY2(path[i]->isVisible(), qPrintable(path[i]->objectName()));
        QAction* item = uitest::menuItem(*game, next[i]);
        uitest::click(path[i], path[i]->actionGeometry(item).center());
    }
    // Board format 2 was chosen: a new game, and the menus closed.
    QTRY_VERIFY(!path[0]->isVisible());
    QVERIFY(uitest::menuItem(*game, QStringLiteral("m1m3m2"))->isChecked());
    QVERIFY(!uitest::menuItem(*game, QStringLiteral("m1m3m2"))->isEnabled());
    QVERIFY(uitest::menuItem(*game, QStringLiteral("m1m3m1"))->isEnabled());
    QCOMPARE(game->board().moveCount.value(), 1);
    QCOMPARE(game->square(2)->picture(), engine::Picture::None);
    QCOMPARE(game->square(1)->picture(), engine::Picture::Knight1);
}

void MainWindowTest::contactLabelAsksForItsMailtoAddress() {
    MailReceiver desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &desktop, "openMail");
    auto game = uitest::startGame();
    auto* contact = game->findChild<QLabel*>(QStringLiteral("Label10"));
    uitest::click(contact);
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QCOMPARE(desktop.opened, QStringList{QStringLiteral("mailto:") + contact->text()});
    QCOMPARE(desktop.opened.front(), QStringLiteral("mailto:") + ui::Game::contactAddress);
    // The window is not changed by it.
    QCOMPARE(game->board().moveCount.value(), 1);
    QVERIFY(game->isVisible());
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
