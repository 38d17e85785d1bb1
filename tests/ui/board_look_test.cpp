// What the board looks like on screen, read from the pixels of the window:
// the frame, greyed and offered squares, the knight, and the appearance
// options chosen from the menus.

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/tour.h"
#include "game_driver.h"
#include "ui/board_view.h"
#include "ui/victory_dialog.h"

namespace {

// A palette whose roles are told apart at a glance, so each system colour
// shows as its own colour.
const QColor frameColour{0, 0, 0};
const QColor tooltipColour{250, 236, 150};
const QColor buttonColour{170, 215, 170};
const QColor selectedTextColour{255, 250, 240};
const QColor selectionColour{120, 40, 160};
// The two colours no desktop role stands for.
const QColor classicGrey{212, 208, 200};
const QColor desktopBlue{58, 110, 165};

QPalette distinctPalette() {
    QPalette p = QApplication::palette();
    p.setColor(QPalette::WindowText, frameColour);
    p.setColor(QPalette::ToolTipBase, tooltipColour);
    p.setColor(QPalette::Button, buttonColour);
    p.setColor(QPalette::HighlightedText, selectedTextColour);
    p.setColor(QPalette::Highlight, selectionColour);
    return p;
}

// The colour items "Цвет 1" … "Цвет 6" and the colour each gives the squares.
const std::array<std::pair<const char*, QColor>, 6> colourItems = {{
    {"colour1", tooltipColour},
    {"colour2", classicGrey},
    {"colour3", desktopBlue},
    {"colour4", buttonColour},
    {"colour5", selectedTextColour},
    {"colour6", selectionColour},
}};

QImage squarePicture(const QImage& client, int n) {
    return client.copy(uitest::expectedSquareRect(n));
}

QImage asset(const char* name) {
    return QImage(QStringLiteral(":/pictures/%1.jpg").arg(QLatin1String(name)))
        .convertToFormat(QImage::Format_RGB32);
}

// The pixels of a square's face that a picture drawn centred covers, above the
// caption, compared with the picture.
bool showsPicture(const QImage& square, const QImage& picture) {
    const QPoint offset((square.width() - picture.width()) / 2,
                        (square.height() - picture.height()) / 2);
    // The top row and right column lie under the neighbours; the caption is at the bottom.
    const QRect face = QRect(offset, picture.size()).intersected(QRect(0, 1, 32, 23));
    for (int y = face.top(); y <= face.bottom(); ++y) {
        for (int x = face.left(); x <= face.right(); ++x) {
            if (square.pixel(x, y) != picture.pixel(x - offset.x(), y - offset.y())) {
                return false;
            }
        }
    }
    return true;
}

bool allOf(const QImage& image, QRect area, QColor colour) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) != colour) {
                qWarning("at %d, %d: %s, not %s", x, y, qPrintable(image.pixelColor(x, y).name()),
                         qPrintable(colour.name()));
                return false;
            }
        }
    }
    return true;
}

// Mean HSV saturation (0 … 1) and the spread of lightness of a square's inside.
struct Look {
    double saturation = 0;
    double lightnessSpread = 0;
};

Look lookOf(const QImage& square) {
    double saturation = 0;
    double sum = 0;
    double sumSquares = 0;
    int count = 0;
    for (int y = 2; y < 24; ++y) {
        for (int x = 2; x < 31; ++x) {
            const QColor c = square.pixelColor(x, y);
            saturation += c.hsvSaturationF();
            sum += c.lightnessF();
            sumSquares += c.lightnessF() * c.lightnessF();
            ++count;
        }
    }
    const double mean = sum / count;
    return {saturation / count, std::sqrt(sumSquares / count - mean * mean)};
}

// A colour scheme as a desktop's platform theme hands it to the game: Qt's
// KDE theme reading Plasma's kdeglobals, its GTK theme reading Adwaita-dark.
struct Scheme {
    using Colour = const char*;  // #rrggbb
    Colour window, windowText, button, buttonText, base, text, toolTipBase, toolTipText, highlight,
        highlightedText;
    Colour disabledWindow, disabledText;
};

const std::array<std::pair<const char*, Scheme>, 6> schemes = {{
    {"Breeze Light",
     {"#eff0f1", "#232627", "#fcfcfc", "#232627", "#ffffff", "#232627", "#f7f7f7", "#232627",
      "#3daee9", "#ffffff", "#fcfcfc", "#7e7e7e"}},
    {"Breeze Dark",
     {"#202326", "#fcfcfc", "#31363b", "#fcfcfc", "#141618", "#fcfcfc", "#292c30", "#fcfcfc",
      "#3daee9", "#fcfcfc", "#31363b", "#626c76"}},
    // Qt 6.4's GTK theme, which gives a dark scheme its own dark colours. Qt's
    // GTK theme takes no tooltip colours from GTK: they stay Qt's own.
    {"Adwaita-dark",
     {"#323232", "#f0f0f0", "#323232", "#f0f0f0", "#242424", "#f0f0f0", "#ffffdc", "#000000",
      "#308cc6", "#f0f0f0", "#323232", "#828282"}},
    // Qt 6.8's and 6.11's GTK theme, which takes GTK's colours: Adwaita-dark
    // and GTK's own high-contrast dark theme.
    {"Adwaita-dark through GTK",
     {"#323232", "#ffffff", "#323232", "#ffffff", "#323232", "#ffffff", "#ffffdc", "#000000",
      "#15539e", "#ffffff", "#323232", "#989898"}},
    {"HighContrastInverse",
     {"#2f2f2f", "#ffffff", "#2f2f2f", "#ffffff", "#2f2f2f", "#ffffff", "#ffffdc", "#000000",
      "#0f3b71", "#ffffff", "#2f2f2f", "#979797"}},
    // Black windows, white text, a cyan selection: the KDE theme makes every
    // disabled colour black from it.
    {"high contrast dark",
     {"#000000", "#ffffff", "#000000", "#ffffff", "#000000", "#ffffff", "#000000", "#ffffff",
      "#1aebff", "#000000", "#000000", "#000000"}},
}};

QPalette paletteOf(const Scheme& scheme) {
    QPalette p;
    const std::array<std::pair<QPalette::ColorRole, QColor>, 10> roles = {{
        {QPalette::Window, scheme.window},
        {QPalette::WindowText, scheme.windowText},
        {QPalette::Button, scheme.button},
        {QPalette::ButtonText, scheme.buttonText},
        {QPalette::Base, scheme.base},
        {QPalette::Text, scheme.text},
        {QPalette::ToolTipBase, scheme.toolTipBase},
        {QPalette::ToolTipText, scheme.toolTipText},
        {QPalette::Highlight, scheme.highlight},
        {QPalette::HighlightedText, scheme.highlightedText},
    }};
    for (const auto& [role, colour] : roles) {
        p.setColor(role, colour);
    }
    p.setColor(QPalette::Disabled, QPalette::Window, scheme.disabledWindow);
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        p.setColor(QPalette::Disabled, role, scheme.disabledText);
    }
    return p;
}

double luminanceOf(const QColor& c) {
    const auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrastOf(double first, double second) {
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// WCAG 2's contrast ratio of two colours.
double contrast(const QColor& a, const QColor& b) {
    return contrastOf(luminanceOf(a), luminanceOf(b));
}

// The mean luminance of a square's inside, as far as the neighbours leave it its own.
double meanLuminance(const QImage& square) {
    double sum = 0;
    int count = 0;
    for (int y = 1; y < 32; ++y) {
        for (int x = 1; x < 32; ++x) {
            sum += luminanceOf(square.pixelColor(x, y));
            ++count;
        }
    }
    return sum / count;
}

// How well a button's caption reads: the strongest contrast between a pixel
// of its letters and the same pixel drawn without them.
double captionContrast(ui::GraphicalButton& button) {
    const QImage with = button.grab().toImage();
    const QString caption = button.text();
    button.setText(QString());
    const QImage without = button.grab().toImage();
    button.setText(caption);
    double strongest = 1;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            strongest =
                std::max(strongest, contrast(with.pixelColor(x, y), without.pixelColor(x, y)));
        }
    }
    return strongest;
}

void choose(ui::MainWindow& game, const char* item) {
    QAction* action = uitest::menuItem(game, QLatin1String(item));
    QVERIFY2(action->isEnabled(), item);
    action->trigger();
}

// The squares the checks look at after the knight went from square 1 to 13:
// square 1 is visited, 25 is offered, 55 is neither.
constexpr int visitedSquare = 1;
constexpr int offeredSquare = 25;
constexpr int plainSquare = 55;

const char* squareKind(int n) {
    return n == visitedSquare ? "visited" : n == offeredSquare ? "offered" : "not offered";
}

std::unique_ptr<ui::MainWindow> gameInScheme(int scheme, int format) {
    QApplication::setPalette(paletteOf(schemes.at(static_cast<std::size_t>(scheme)).second));
    auto game = uitest::startGame();
    if (format == 2) {
        choose(*game, "format2");
    }
    uitest::clickSquare(*game, 1);
    uitest::clickSquare(*game, 13);
    return game;
}

// Presses Tab until the widget has the focus, as a keyboard player does: at
// least once, as the focus may already be there unmarked.
bool tabTo(ui::MainWindow& game, QWidget* widget) {
    for (int presses = 0; presses == 0 || (QApplication::focusWidget() != widget && presses < 120);
         ++presses) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused != nullptr ? focused : &game, Qt::Key_Tab);
    }
    return QApplication::focusWidget() == widget;
}

// Along each side of the area, at every place but the corners, the mark
// drawn over the plain look: the pixels whose contrast with what lay under
// them is at least 3 form a band at least 2 pixels wide within the first 6
// from the edge. Returns where it is not, or an empty text.
QString weakestPlaceOfMark(const QImage& marked, const QImage& plain) {
    const QRect area = marked.rect();
    const auto bandAt = [&](QPoint edge, QPoint inward) {
        int run = 0;
        int widest = 0;
        for (int step = 0; step < 6; ++step) {
            const QPoint at = edge + inward * step;
            run = contrast(marked.pixelColor(at), plain.pixelColor(at)) >= 3 ? run + 1 : 0;
            widest = std::max(widest, run);
        }
        return widest;
    };
    for (int x = 6; x < area.width() - 6; ++x) {
        for (auto [edge, inward] : {std::pair{QPoint(x, 1), QPoint(0, 1)},
                                    std::pair{QPoint(x, area.height() - 1), QPoint(0, -1)}}) {
            if (bandAt(edge, inward) < 2) {
                return QStringLiteral("at %1, %2").arg(edge.x()).arg(edge.y());
            }
        }
    }
    for (int y = 6; y < area.height() - 6; ++y) {
        for (auto [edge, inward] : {std::pair{QPoint(0, y), QPoint(1, 0)},
                                    std::pair{QPoint(area.width() - 2, y), QPoint(-1, 0)}}) {
            if (bandAt(edge, inward) < 2) {
                return QStringLiteral("at %1, %2").arg(edge.x()).arg(edge.y());
            }
        }
    }
    return {};
}

}  // namespace

class BoardLookTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();

    void frameShowsAroundTheBoardOnly();
    void knightOnSquareOneAndTheSameWoodOnEverySquare();
    void greyedSquareBesideAnOfferedOne();
    void backgroundBeyondThePictureWhenTheWindowGrows();
    void everyColourItemRecoloursTheSquares();
    void formatTwoShowsCrossesAndPlainSquares();
    void knightTwoShowsOnTheNextSquareMovedTo();
    void squaresFollowThePalette();
    void greyedWoodFollowsThePalette();
    void captionsReadInALightAndADarkScheme_data();
    void captionsReadInALightAndADarkScheme();
    void aSquarePaintedAsTheBoardGoesStillHasItsCaptionLayouts();
    void squaresStandApartInEveryScheme_data();
    void squaresStandApartInEveryScheme();
    void visitedMovesReadInEveryScheme_data();
    void visitedMovesReadInEveryScheme();
    void focusShowsInEveryScheme_data();
    void focusShowsInEveryScheme();

  private:
    QPalette testPalette_;
};

void BoardLookTest::initTestCase() {
    testPalette_ = distinctPalette();
}

void BoardLookTest::init() {
    QApplication::setPalette(testPalette_);
}

void BoardLookTest::frameShowsAroundTheBoardOnly() {
    auto game = uitest::startGame();
    const QImage client = uitest::clientPicture(*game);
    const QRect board(120, 40, 321, 321);
    // The border: 16 pixels left and right, 24 above, 8 below.
    QVERIFY(allOf(client, QRect(104, 16, 16, 353), frameColour));
    QVERIFY(allOf(client, QRect(441, 16, 16, 353), frameColour));
    QVERIFY(allOf(client, QRect(104, 16, 353, 24), frameColour));
    QVERIFY(allOf(client, QRect(104, 361, 353, 8), frameColour));
    // A pixel beyond each edge, the night sea; inside, no frame shows between the squares.
    for (QPoint outside : {QPoint(103, 200), QPoint(457, 200), QPoint(300, 15), QPoint(300, 369)}) {
        QVERIFY2(client.pixelColor(outside) != frameColour,
                 qPrintable(QStringLiteral("%1, %2").arg(outside.x()).arg(outside.y())));
    }
    const QRect knightSquare = uitest::expectedSquareRect(1);
    for (int y = board.top(); y <= board.bottom(); ++y) {
        for (int x = board.left(); x <= board.right(); ++x) {
            if (!knightSquare.contains(x, y)) {
                QVERIFY2(client.pixelColor(x, y) != frameColour,
                         qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
            }
        }
    }
}

void BoardLookTest::knightOnSquareOneAndTheSameWoodOnEverySquare() {
    auto game = uitest::startGame();
    const QImage client = uitest::clientPicture(*game);
    QVERIFY(showsPicture(squarePicture(client, 1), asset("knight1")));
    // The wood covers each square whole, the same part of it everywhere; the
    // inside is compared, the edges being shared with the neighbours.
    const QImage reference = squarePicture(client, 2).copy(1, 1, 31, 31);
    for (int n = 3; n <= 100; ++n) {
        QVERIFY2(squarePicture(client, n).copy(1, 1, 31, 31) == reference,
                 qPrintable(QStringLiteral("square %1").arg(n)));
    }
    QVERIFY(lookOf(reference).lightnessSpread > 0.01);  // wood grain, not a flat colour
}

void BoardLookTest::greyedSquareBesideAnOfferedOne() {
    auto game = uitest::startGame();
    uitest::clickSquare(*game, 1);  // offers squares 13 and 22
    QVERIFY(game->square(13)->isEnabled());
    QVERIFY(!game->square(12)->isEnabled());
    const QImage client = uitest::clientPicture(*game);
    const Look offered = lookOf(squarePicture(client, 13));
    const Look greyed = lookOf(squarePicture(client, 12));
    QVERIFY2(offered.saturation > 0.4, qPrintable(QString::number(offered.saturation)));
    QVERIFY2(greyed.saturation < 0.05, qPrintable(QString::number(greyed.saturation)));
    QVERIFY(greyed.lightnessSpread > 0.005);  // still the wood, only greyed
    // Offered squares look alike, and so do the greyed ones.
    QCOMPARE(squarePicture(client, 22).copy(1, 1, 31, 31),
             squarePicture(client, 13).copy(1, 1, 31, 31));
    QCOMPARE(squarePicture(client, 55).copy(1, 1, 31, 31),
             squarePicture(client, 12).copy(1, 1, 31, 31));
    // The knight stays in full colour.
    QVERIFY(showsPicture(squarePicture(client, 1), asset("knight1")));
}

void BoardLookTest::backgroundBeyondThePictureWhenTheWindowGrows() {
    auto game = uitest::startGame();
    QImage client = uitest::clientPicture(*game);
    // At the created size the night sea covers the whole client area.
    for (int y = 0; y < 484; y += 3) {
        QVERIFY(client.pixelColor(539, y) != desktopBlue);
    }
    for (int x = 0; x < 540; x += 3) {
        QVERIFY(client.pixelColor(x, 483) != desktopBlue);
    }
    game->resize(game->width() + 100, game->height() + 60);
    (void)QTest::qWaitFor([&] { return game->centralWidget()->size() == QSize(640, 544); });
    QCOMPARE(game->centralWidget()->size(), QSize(640, 544));
    client = uitest::clientPicture(*game);
    QVERIFY(allOf(client, QRect(543, 0, 97, 544), desktopBlue));
    QVERIFY(allOf(client, QRect(0, 485, 640, 59), desktopBlue));
    QVERIFY(client.pixelColor(542, 484) != desktopBlue);  // the picture's last pixel
}

// With 99 moves played in format 1 every square but the knight's and the one
// left shows its back colour: all of them take each colour chosen.
void BoardLookTest::everyColourItemRecoloursTheSquares() {
    auto game = uitest::startGame();
    uitest::playTour(*game, 99);
    const int knight = uitest::tour()[98];
    const int left = uitest::tour()[99];
    for (const auto& [item, colour] : colourItems) {
        choose(*game, item);
        QVERIFY(uitest::menuItem(*game, QLatin1String(item))->isChecked());
        const QImage client = uitest::clientPicture(*game);
        for (int n = 1; n <= 100; ++n) {
            const QImage square = squarePicture(client, n);
            if (n == knight) {
                // Beside the knight picture, 30 pixels wide, the colour shows.
                QVERIFY2(allOf(square, QRect(31, 0, 1, 24), colour), item);
                QVERIFY(showsPicture(square, asset("knight1")));
            } else if (n != left) {
                QVERIFY2(allOf(square, QRect(1, 1, 31, 22), colour),
                         qPrintable(QStringLiteral("%1 on a%2").arg(QLatin1String(item)).arg(n)));
            }
        }
        QCOMPARE(game->tour().moveCount(), 99);  // the tour goes on
    }
    uitest::clickSquare(*game, left);
    QCOMPARE(game->tour().moveCount(), 100);
}

void BoardLookTest::formatTwoShowsCrossesAndPlainSquares() {
    auto game = uitest::startGame();
    choose(*game, "colour3");  // a colour other than the one format 2 forces
    choose(*game, "format2");
    uitest::clickSquare(*game, 1);
    uitest::clickSquare(*game, 13);  // square 1 is now a visited knight target of square 13
    const QImage client = uitest::clientPicture(*game);

    // The cross, 28 × 25, with a margin of back colour: 2 pixels left, 4 above.
    const QImage visited = squarePicture(client, 1);
    QVERIFY(allOf(visited, QRect(0, 0, 33, 4), tooltipColour));
    QVERIFY(allOf(visited, QRect(0, 0, 2, 29), tooltipColour));
    QVERIFY(allOf(visited, QRect(30, 0, 2, 29), tooltipColour));
    // Greyed like every disabled square: dark strokes crossing in the middle,
    // light between them, and no colour.
    const QColor crossing = visited.pixelColor(16, 16);
    const QColor between = visited.pixelColor(16, 8);
    QVERIFY2(crossing.lightnessF() + 0.3 < between.lightnessF(),
             qPrintable(crossing.name() + QLatin1Char(' ') + between.name()));
    QVERIFY(crossing.hsvSaturationF() < 0.05 && between.hsvSaturationF() < 0.05);

    // Unvisited squares, offered or not, show no picture.
    for (int n : {5, 25, 34, 100}) {
        QCOMPARE(game->square(n)->isEnabled(), n != 100);
        QVERIFY2(allOf(squarePicture(client, n), QRect(1, 1, 31, 22), tooltipColour),
                 qPrintable(QStringLiteral("square %1").arg(n)));
    }
    QVERIFY(showsPicture(squarePicture(client, 13), asset("knight1")));
}

void BoardLookTest::knightTwoShowsOnTheNextSquareMovedTo() {
    auto game = uitest::startGame();
    uitest::playTour(*game, 5);
    const int standing = uitest::tour()[4];
    const int next = uitest::tour()[5];
    choose(*game, "knight2");
    QImage client = uitest::clientPicture(*game);
    QVERIFY(showsPicture(squarePicture(client, standing), asset("knight1")));

    uitest::clickSquare(*game, next);
    client = uitest::clientPicture(*game);
    QVERIFY(showsPicture(squarePicture(client, next), asset("knight2")));
    QVERIFY(!showsPicture(squarePicture(client, next), asset("knight1")));
    QVERIFY(allOf(squarePicture(client, standing), QRect(1, 1, 31, 22), tooltipColour));
}

void BoardLookTest::squaresFollowThePalette() {
    auto game = uitest::startGame();
    choose(*game, "format2");  // no pictures on the board: every square shows its colour
    const QColor changed(90, 200, 210);
    QPalette p = testPalette_;
    p.setColor(QPalette::ToolTipBase, changed);
    QApplication::setPalette(p);
    // The change reaches the widgets through the event queue, as the desktop's does.
    (void)QTest::qWaitFor([&] {
        return uitest::clientPicture(*game).pixelColor(uitest::expectedSquareRect(2).center()) ==
               changed;
    });
    QCOMPARE(uitest::clientPicture(*game).pixelColor(uitest::expectedSquareRect(2).center()),
             changed);
    const QImage client = uitest::clientPicture(*game);
    for (int n = 2; n <= 100; ++n) {
        QVERIFY2(allOf(squarePicture(client, n), QRect(1, 1, 31, 22), changed),
                 qPrintable(QStringLiteral("square %1").arg(n)));
    }
}

// The greyed pictures are tinted by a light scheme's disabled window colour: a new
// scheme greys them anew rather than keeping the old tint.
void BoardLookTest::greyedWoodFollowsThePalette() {
    auto game = uitest::startGame();
    const QPoint middle = uitest::expectedSquareRect(57).center();
    const QColor before = uitest::clientPicture(*game).pixelColor(middle);
    QPalette p = testPalette_;
    p.setColor(QPalette::Disabled, QPalette::Window, QColor(250, 250, 250));
    QApplication::setPalette(p);
    QVERIFY(
        QTest::qWaitFor([&] { return uitest::clientPicture(*game).pixelColor(middle) != before; }));
}

// Сброс lies on a light picture and OK on a fixed light grey: under a dark
// scheme's light button text both would vanish.
void BoardLookTest::captionsReadInALightAndADarkScheme_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("button");
    for (bool dark : {false, true}) {
        for (const char* button : {"reset", "ok"}) {
            QTest::addRow("%s, %s", dark ? "dark" : "light", button) << dark << button;
        }
    }
}

void BoardLookTest::captionsReadInALightAndADarkScheme() {
    QFETCH(bool, dark);
    QFETCH(QString, button);
    QApplication::setPalette(dark ? paletteOf(schemes[1].second)
                                  : QApplication::style()->standardPalette());
    auto game = uitest::startGame();
    ui::VictoryDialog victory(game.get());
    QWidget* owner = button == QLatin1String("ok") ? static_cast<QWidget*>(&victory) : game.get();
    auto* captioned = owner->findChild<ui::GraphicalButton*>(button);
    QVERIFY(captioned != nullptr);
    const double measured = captionContrast(*captioned);
    QVERIFY2(measured >= 4.5, qPrintable(QStringLiteral("contrast %1").arg(measured)));
}

// The squares lay out their captions through the board's shared layouts, so
// they must go before them: a square repainted while the board is taken down
// (here as the first square goes, with a new caption, which is laid out anew)
// must still find them. Under the address sanitizer, layouts gone first are a
// use after free.
void BoardLookTest::aSquarePaintedAsTheBoardGoesStillHasItsCaptionLayouts() {
    QWidget window;
    auto* board = new ui::BoardView(&window);
    board->showTour(engine::Tour(), options::SystemColour::ButtonFace);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ui::GraphicalButton* second = board->square(2);
    bool repainted = false;
    connect(board->square(1), &QObject::destroyed, this, [&] {
        second->setText(QStringLiteral("7"));
        second->repaint();
        repainted = true;
    });
    delete board;
    QVERIFY(repainted);
}

// Offered, not offered and visited squares told apart by their lightness
// alone, in every scheme as well as in the light one: the least contrast of
// each pair is about what Breeze Light gives (2.74, 3.56 and 1.07, the cross
// being thin). In format 2 offered and not offered squares both show only
// their back colour. A visited square against an offered one is the
// scheme's tooltip colour against the full-coloured wood, both as they must
// be shown: a dark scheme's dark tooltips bring them close, as only the
// scheme can change.
void BoardLookTest::squaresStandApartInEveryScheme_data() {
    QTest::addColumn<int>("scheme");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<double>("least");
    struct Pair {
        int format, first, second;
        double least;
    };
    const std::array<Pair, 3> pairs = {{
        {1, offeredSquare, plainSquare, 2.7},
        {1, visitedSquare, plainSquare, 3.5},
        {2, visitedSquare, plainSquare, 1.05},
    }};
    for (std::size_t scheme = 0; scheme < schemes.size(); ++scheme) {
        for (const Pair& pair : pairs) {
            QTest::addRow("%s, format %d, %s against %s", schemes[scheme].first, pair.format,
                          squareKind(pair.first), squareKind(pair.second))
                << static_cast<int>(scheme) << pair.format << pair.first << pair.second
                << pair.least;
        }
    }
}

void BoardLookTest::squaresStandApartInEveryScheme() {
    QFETCH(int, scheme);
    QFETCH(int, format);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(double, least);
    auto game = gameInScheme(scheme, format);
    const QImage client = uitest::clientPicture(*game);
    const double measured = contrastOf(meanLuminance(squarePicture(client, first)),
                                       meanLuminance(squarePicture(client, second)));
    qInfo("contrast %.2f", measured);
    QVERIFY2(measured >= least, qPrintable(QStringLiteral("contrast %1").arg(measured, 0, 'f', 2)));
}

// A visited square's move number, greyed on its plain back colour, reads at
// least as well in each scheme as in the light one (a small font's strokes
// never reach their full colour, so the light scheme's own figure is the
// measure).
void BoardLookTest::visitedMovesReadInEveryScheme_data() {
    QTest::addColumn<int>("scheme");
    for (std::size_t scheme = 1; scheme < schemes.size(); ++scheme) {
        QTest::addRow("%s", schemes[scheme].first) << static_cast<int>(scheme);
    }
}

void BoardLookTest::visitedMovesReadInEveryScheme() {
    QFETCH(int, scheme);
    const auto visitedMoveContrast = [](int inScheme) {
        auto game = gameInScheme(inScheme, 1);
        return captionContrast(*game->square(visitedSquare));
    };
    const double light = visitedMoveContrast(0);
    const double measured = visitedMoveContrast(scheme);
    QVERIFY2(measured >= light * 0.98,
             qPrintable(QStringLiteral("contrast %1, in the light scheme %2")
                            .arg(measured, 0, 'f', 2)
                            .arg(light, 0, 'f', 2)));
}

// The focused square and Сброс carry a mark a keyboard player finds at a
// glance, whatever lies under it; a mouse press hides it again.
void BoardLookTest::focusShowsInEveryScheme_data() {
    QTest::addColumn<int>("scheme");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("button");
    for (std::size_t scheme = 0; scheme < schemes.size(); ++scheme) {
        for (int format : {1, 2}) {
            for (const char* button : {"knight", "offered", "reset"}) {
                QTest::addRow("%s, format %d, %s", schemes[scheme].first, format, button)
                    << static_cast<int>(scheme) << format << QString::fromLatin1(button);
            }
        }
    }
}

void BoardLookTest::focusShowsInEveryScheme() {
    QFETCH(int, scheme);
    QFETCH(int, format);
    QFETCH(QString, button);
    auto game = gameInScheme(scheme, format);
    QWidget* target = button == QLatin1String("reset")
                          ? game->findChild<QWidget*>(QStringLiteral("reset"))
                          : game->square(button == QLatin1String("knight") ? 13 : offeredSquare);
    QVERIFY(target != nullptr);
    const QRect place(target->mapTo(game->centralWidget(), QPoint()), target->size());
    QVERIFY(tabTo(*game, target));
    const QImage marked = uitest::clientPicture(*game).copy(place);
    // A press of any mouse button hides the mark, the focus staying.
    QTest::mouseClick(target, Qt::RightButton);
    QCOMPARE(QApplication::focusWidget(), target);
    const QImage hidden = uitest::clientPicture(*game).copy(place);
    QTest::keyClick(target, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != target);
    const QImage plain = uitest::clientPicture(*game).copy(place);
    QCOMPARE(hidden, plain);
    const QString weakest = weakestPlaceOfMark(marked, plain);
    QVERIFY2(weakest.isEmpty(), qPrintable(QStringLiteral("no mark %1").arg(weakest)));
}

QTEST_MAIN(BoardLookTest)
#include "board_look_test.moc"
