// The main window as built: where every control stands, what the title bar
// shows, the menu tree, a menu used with the mouse, and the contact link.

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "game_driver.h"
#include "ui/picture_library.h"

namespace {

// Stands in for the desktop: takes the address the game asks it to open.
class MailReceiver : public QObject {
    Q_OBJECT
  public:
    // Kept in order of arrival, so a test can also see an address that was opened twice.
    QStringList opened;
  public slots:
    // Has to be a slot taking a QUrl, since QDesktopServices calls it by its name.
    void openMail(const QUrl& url) { opened << url.toString(); }
};

// One line per item, nested items indented: its caption, and marks for a
// shortcut or a separator.
void describeMenu(const QList<QAction*>& actions, int depth, QStringList& lines) {
    // Walks depth first: an item's line comes before the lines of its submenu. Two spaces per
    // level put an item three menus down behind six spaces.
    for (QAction* action : actions) {
        QString line = QString(depth * 2, QLatin1Char(' '));
        // Handled first, because a separator has no caption or submenu to describe.
        if (action->isSeparator()) {
            lines << line + QStringLiteral("separator");
            continue;
        }
        QMenu* menu = action->menu();
        line += action->text();
        // Marked in the line so that a shortcut added to an item changes the tree and is noticed
        // by the exact comparison.
        if (!action->shortcut().isEmpty()) {
            line += QStringLiteral(" shortcut ") + action->shortcut().toString();
        }
        lines << line;
        if (menu != nullptr) {
            describeMenu(menu->actions(), depth + 1, lines);
        }
    }
}

// Where a control stands in the client area, wherever it sits among the widgets.
QRect placeInClient(const QWidget& control, const ui::MainWindow& game) {
    // geometry() would be relative to the direct parent, which need not be the central widget.
    // mapTo requires the central widget to be an ancestor of the control.
    return {control.mapTo(game.centralWidget(), QPoint(0, 0)), control.size()};
}

QStringList menuTree(ui::MainWindow& game) {
    QStringList lines;
    describeMenu(game.menuBar()->actions(), 0, lines);
    return lines;
}

}  // namespace

// Each test starts its own window. Those that change something application-wide, the font or the
// URL handler, put it back before their first check that could return early.
class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void controlsStandInTheirPlaces_data();
    void controlsStandInTheirPlaces();
    void contactLabelFitsItsText();
    void contactLabelStaysInsideWhateverTheDesktopFont_data();
    void contactLabelStaysInsideWhateverTheDesktopFont();
    void clientAreaAndTitle();
    void nothingMovesWhenTheWindowGrows();
    void menuTreeIsExact();
    void optionItemsAtStartUp();
    void menuItemChosenWithTheMouse();
    void contactLabelAsksForItsMailtoAddress();
};

void MainWindowTest::controlsStandInTheirPlaces_data() {
    // The column names and types must match the QFETCH lines of the test function.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("board frame") << "board" << QRect(104, 16, 353, 353);
    // The four corners fix the grid. Nine steps of 32 lead from x 120 to 408 and from y 328 up to
    // 40, and as squares are 33 wide, neighbours share one pixel line.
    QTest::newRow("square 1, bottom left") << "square-1-1" << QRect(120, 328, 33, 33);
    QTest::newRow("square 10, bottom right") << "square-1-10" << QRect(408, 328, 33, 33);
    QTest::newRow("square 91, top left") << "square-10-1" << QRect(120, 40, 33, 33);
    QTest::newRow("square 100, top right") << "square-10-10" << QRect(408, 40, 33, 33);
    QTest::newRow("Reset") << "reset" << QRect(344, 400, 81, 25);
}

void MainWindowTest::controlsStandInTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    auto game = uitest::startGame();
    // Searching below the central widget also guarantees the ancestor that placeInClient needs.
    auto* control = game->centralWidget()->findChild<QWidget*>(name);
    QVERIFY2(control != nullptr, qPrintable(name));
    QCOMPARE(placeInClient(*control, *game), geometry);
    QVERIFY(control->isVisible());
}

// The contact label grows from its corner to fit its text, on one line.
void MainWindowTest::contactLabelFitsItsText() {
    auto game = uitest::startGame();
    auto* contact = game->findChild<QLabel*>(QStringLiteral("contact"));
    QVERIFY(contact != nullptr);
    QVERIFY(!contact->text().isEmpty());
    QCOMPARE(contact->pos(), QPoint(432, 464));
    // Equal to the size hint means neither clipped text nor spare clickable room around it.
    QCOMPARE(contact->size(), contact->sizeHint());
    QVERIFY(!contact->wordWrap());
}

// The desktop's font is the application's; the address is set in the window's
// own 8.25-point face and ends inside the 540-pixel client area.
void MainWindowTest::contactLabelStaysInsideWhateverTheDesktopFont_data() {
    QTest::addColumn<QFont>("desktopFont");
    QTest::newRow("GNOME, Cantarell 11") << QFont(QStringLiteral("Cantarell"), 11);
    QTest::newRow("DejaVu Sans 11") << QFont(QStringLiteral("DejaVu Sans"), 11);
    QTest::newRow("DejaVu Sans 14") << QFont(QStringLiteral("DejaVu Sans"), 14);
}

void MainWindowTest::contactLabelStaysInsideWhateverTheDesktopFont() {
    QFETCH(QFont, desktopFont);
    // QFontInfo tells which font was really matched. Without this check a missing font would be
    // replaced silently and the row would test something else; the skip affects this row only.
    if (QFontInfo(desktopFont).family() != desktopFont.family()) {
        QSKIP(qPrintable(desktopFont.family() + QStringLiteral(" is not installed")));
    }
    const QFont before = QApplication::font();
    // Set before the window is built, so that construction already happens under the desktop's
    // font.
    QApplication::setFont(desktopFont);
    auto game = uitest::startGame();
    // Put back before any check, because a failing check returns at once and would leave the font
    // to later tests.
    QApplication::setFont(before);
    auto* contact = game->findChild<QLabel*>(QStringLiteral("contact"));
    QVERIFY(contact != nullptr);
    const QRect place = placeInClient(*contact, *game);
    // right() is the last pixel inside the rectangle, so 539 still fits. From x 432 that leaves
    // 108 pixels for the text; the message adds 1 to give the edge.
    QVERIFY2(place.right() < 540, qPrintable(QStringLiteral("ends at %1").arg(place.right() + 1)));
    QVERIFY2(place.bottom() < 484,
             qPrintable(QStringLiteral("ends at %1").arg(place.bottom() + 1)));
    QCOMPARE(contact->font().pointSizeF(), 8.25);  // the window's own face
}

void MainWindowTest::clientAreaAndTitle() {
    auto game = uitest::startGame();
    QWidget* client = game->centralWidget();
    QCOMPARE(client->size(), QSize(540, 484));
    // bottom() is the last row of the menu bar, so the client area begins one row below, with
    // neither gap nor overlap.
    QCOMPARE(client->y(), game->menuBar()->geometry().bottom() + 1);
    QCOMPARE(game->height(), game->menuBar()->height() + 484);
    // The title bar and the taskbar show the icon only.
    QVERIFY2(game->windowHandle()->title().trimmed().isEmpty(),
             qPrintable(game->windowHandle()->title()));
    // Since the title is blank, the icon is what identifies the window.
    QVERIFY(!game->windowIcon().isNull());
    QVERIFY(uitest::isCentredOnScreen(*game));
}

void MainWindowTest::nothingMovesWhenTheWindowGrows() {
    auto game = uitest::startGame();
    QList<QRect> before;
    // The search is recursive, so the squares are included along with the widgets that contain
    // them. Each geometry is relative to its own parent, which shows a move at whichever level it
    // happens.
    const QList<QWidget*> controls = game->centralWidget()->findChildren<QWidget*>();
    // Guards against an empty or short list, with which the loop below would pass without testing
    // anything.
    QVERIFY(controls.size() > 100);
    for (QWidget* w : controls) {
        before << w->geometry();
    }
    // The client area should take up all the growth: 540 + 200 = 740 and 484 + 100 = 584. The
    // desktop may apply the new size later, hence the wait.
    game->resize(game->width() + 200, game->height() + 100);
    (void)QTest::qWaitFor([&] { return game->centralWidget()->size() == QSize(740, 584); });
    // The wait's result is dropped because this comparison fails in the same case and also reports
    // the size reached.
    QCOMPARE(game->centralWidget()->size(), QSize(740, 584));
    for (qsizetype i = 0; i < controls.size(); ++i) {
        QVERIFY2(controls[i]->geometry() == before[i], qPrintable(controls[i]->objectName()));
    }
    QCOMPARE(game->centralWidget()->pos(), QPoint(0, game->menuBar()->height()));
}

void MainWindowTest::menuTreeIsExact() {
    auto game = uitest::startGame();
    // The strings read left to right, then down, in the order describeMenu adds them. Captions are
    // compared letter for letter, along with the indent.
    const QStringList expected = {
        QStringLiteral("Опции"),           QStringLiteral("  Доска"),
        QStringLiteral("    Фотмат"),      QStringLiteral("      Вариант 1"),
        QStringLiteral("      Вариант 2"), QStringLiteral("    Цвет"),
        QStringLiteral("      Цвет 1"),    QStringLiteral("      Цвет 2"),
        QStringLiteral("      Цвет 3"),    QStringLiteral("      Цвет 4"),
        QStringLiteral("      Цвет 5"),    QStringLiteral("      Цвет 6"),
        QStringLiteral("  Конь"),          QStringLiteral("    Вариант 1"),
        QStringLiteral("    Вариант 2"),   QStringLiteral("Правила"),
        QStringLiteral("О программе"),
    };
    QCOMPARE(menuTree(*game), expected);
    // The two commands run from the bar itself.
    QVERIFY(uitest::menuItem(*game, QStringLiteral("rules"))->menu() == nullptr);
    QVERIFY(uitest::menuItem(*game, QStringLiteral("about"))->menu() == nullptr);
}

void MainWindowTest::optionItemsAtStartUp() {
    const QStringList options = {
        QStringLiteral("format1"), QStringLiteral("format2"), QStringLiteral("knight1"),
        QStringLiteral("knight2"), QStringLiteral("colour1"), QStringLiteral("colour2"),
        QStringLiteral("colour3"), QStringLiteral("colour4"), QStringLiteral("colour5"),
        QStringLiteral("colour6"),
    };
    auto game = uitest::startGame();
    // The wooden board and the solid knight are chosen; no colour item is checked yet.
    const QStringList chosen = {QStringLiteral("format1"), QStringLiteral("knight1")};
    for (const QString& name : options) {
        QAction* item = uitest::menuItem(*game, name);
        const bool isChosen = chosen.contains(name);
        QCOMPARE(item->isChecked(), isChosen);
        // A chosen option is disabled as well as checked, so it cannot be chosen a second time.
        QCOMPARE(item->isEnabled(), !isChosen);
    }
    for (const QString& name :
         {QStringLiteral("optionsMenu"), QStringLiteral("boardMenu"), QStringLiteral("formatMenu"),
          QStringLiteral("colourMenu"), QStringLiteral("knightMenu"), QStringLiteral("rules"),
          QStringLiteral("about")}) {
        // For the menu names this is the item that opens the menu, not the menu itself.
        QAction* item = uitest::menuItem(*game, name);
        QVERIFY2(item->isEnabled() && !item->isChecked(), qPrintable(name));
    }
}

// Опции > Доска > Фотмат > Вариант 2, each step a click where the player clicks.
void MainWindowTest::menuItemChosenWithTheMouse() {
    auto game = uitest::startGame();
    // Three moves are played first so that a new game, which starts at a count of 1, can be told
    // from the old one.
    uitest::playTour(*game, 3);
    QCOMPARE(game->tour().moveCount(), 3);

    QMenuBar* bar = game->menuBar();
    uitest::click(
        bar, bar->actionGeometry(uitest::menuItem(*game, QStringLiteral("optionsMenu"))).center());
    QMenu* path[] = {uitest::menuNamed(*game, QStringLiteral("optionsMenu")),
                     uitest::menuNamed(*game, QStringLiteral("boardMenu")),
                     uitest::menuNamed(*game, QStringLiteral("formatMenu"))};
    // next[i] is clicked inside path[i]: the first two entries open the following menu, and the
    // last is the option itself.
    const QString next[] = {QStringLiteral("boardMenu"), QStringLiteral("formatMenu"),
                            QStringLiteral("format2")};
    for (std::size_t i = 0; i < std::size(path); ++i) {
        // A submenu may open after a delay, and a click sent before it is visible would miss its
        // item.
        QVERIFY2(QTest::qWaitFor([&] { return path[i]->isVisible(); }),
                 qPrintable(path[i]->objectName()));
        QAction* item = uitest::menuItem(*game, next[i]);
        uitest::click(path[i], path[i]->actionGeometry(item).center());
    }
    // Board format 2 was chosen: a new game, and the menus closed.
    QVERIFY(QTest::qWaitFor([&] { return !path[0]->isVisible(); }));
    QVERIFY(uitest::menuItem(*game, QStringLiteral("format2"))->isChecked());
    QVERIFY(!uitest::menuItem(*game, QStringLiteral("format2"))->isEnabled());
    QVERIFY(uitest::menuItem(*game, QStringLiteral("format1"))->isEnabled());
    // Back from 3 to 1: choosing a format discards the tour in progress.
    QCOMPARE(game->tour().moveCount(), 1);
    // In this format an unvisited square carries no picture, unlike the knight's square.
    QVERIFY(game->square(2)->face().isNull());
    // QPixmap has no equality operator. Equal cache keys show that both share the same picture
    // data, which is stricter than looking alike.
    QCOMPARE(game->square(1)->face().cacheKey(),
             ui::pixmapFor(engine::Picture::SolidKnight).cacheKey());
}

void MainWindowTest::contactLabelAsksForItsMailtoAddress() {
    MailReceiver desktop;
    // Registered before the click, so the address comes here and no mail program is started.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &desktop, "openMail");
    auto game = uitest::startGame();
    auto* contact = game->findChild<QLabel*>(QStringLiteral("contact"));
    uitest::click(contact);
    // The handler refers to a local object and a failing check returns early, so it is removed
    // before the first comparison.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    // Comparing with a list of one entry also checks that a single click opens the address exactly
    // once.
    QCOMPARE(desktop.opened, QStringList{QStringLiteral("mailto:") + contact->text()});
    QCOMPARE(desktop.opened.front(), QStringLiteral("mailto:") + ui::MainWindow::contactAddress);
    // The window is not changed by it.
    QCOMPARE(game->tour().moveCount(), 1);
    QVERIFY(game->isVisible());
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
