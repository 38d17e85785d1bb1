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

#include "game_driver.h"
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

// A dark colour scheme as Breeze Dark's kdeglobals gives it: light text on
// dark windows and buttons.
QPalette darkScheme() {
    QPalette p = QApplication::palette();
    const QColor light(252, 252, 252);
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text,
                      QPalette::ToolTipText, QPalette::HighlightedText}) {
        p.setColor(role, light);
    }
    p.setColor(QPalette::Window, QColor(32, 35, 38));
    p.setColor(QPalette::Button, QColor(41, 44, 48));
    p.setColor(QPalette::Base, QColor(20, 22, 24));
    p.setColor(QPalette::ToolTipBase, QColor(41, 44, 48));
    p.setColor(QPalette::Highlight, QColor(61, 174, 233));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(161, 169, 177));
    return p;
}

// WCAG 2's contrast ratio of two colours.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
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

// The greyed pictures are tinted by the scheme's disabled window colour: a new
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
    QApplication::setPalette(dark ? darkScheme() : QApplication::style()->standardPalette());
    auto game = uitest::startGame();
    ui::VictoryDialog victory(game.get());
    QWidget* owner = button == QLatin1String("ok") ? static_cast<QWidget*>(&victory) : game.get();
    auto* captioned = owner->findChild<ui::GraphicalButton*>(button);
    QVERIFY(captioned != nullptr);
    const double measured = captionContrast(*captioned);
    QVERIFY2(measured >= 4.5, qPrintable(QStringLiteral("contrast %1").arg(measured)));
}

QTEST_MAIN(BoardLookTest)
#include "board_look_test.moc"
