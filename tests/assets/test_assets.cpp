// The pictures as the program gets them: from its built-in resources, in the
// sizes and formats the windows count on, looking like what they are meant
// to show, and handed out once decoded by the picture library.

#include <unistd.h>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTest>
#include <QtEndian>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <utility>

#include "ui/picture_library.h"

// The pictures as the windows ask for them, by the name of their file.
QPixmap shownPicture(const QString& name) {
    if (name == QLatin1String("night-sea")) {
        return ui::nightSeaPixmap();
    }
    if (name == QLatin1String("reset")) {
        return ui::resetFacePixmap();
    }
    // The four pictures a square can show go through pixmapFor; the sea and the reset face have
    // functions of their own.
    const std::pair<const char*, engine::Picture> squares[] = {
        {"wood-board", engine::Picture::WoodBoard},
        {"knight1", engine::Picture::SolidKnight},
        {"knight2", engine::Picture::HollowKnight},
        {"cross", engine::Picture::Cross},
    };
    for (const auto& [file, picture] : squares) {
        if (name == QLatin1String(file)) {
            return ui::pixmapFor(picture);
        }
    }
    // An unknown name gives a null pixmap, which picturesAreDecodedOnceAndShared rejects.
    return {};
}

namespace {

// Drawing makes the process read the picture's pixels, which brings released pages back into
// memory. The result is a separate image, so two of them can be compared after the picture's own
// pages have gone.
QImage drawnOnce(const QPixmap& picture) {
    QImage canvas(picture.size(), QImage::Format_RGB32);
    // Gives a defined colour to what the picture does not cover: at device pixel ratio 2 it is
    // drawn at half its size in pixels.
    canvas.fill(Qt::black);
    // The temporary painter ends with this statement, so the canvas is finished before it is
    // returned.
    QPainter(&canvas).drawPixmap(0, 0, picture);
    return canvas;
}

// How many whole pages of the range the process holds, read from
// /proc/self/pagemap without touching them; none if it cannot be read.
std::optional<int> pagesHeld(const uchar* data, qsizetype size) {
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // The start is rounded up and the end down, so pages shared with other data at either edge are
    // left out. With 4096-byte pages, 10000 bytes from address 5000 give firstPage 2 and endPage
    // 3: one whole page. A range that covers no whole page counts 0.
    const std::uintptr_t firstPage = (start + pageSize - 1) / pageSize;
    const std::uintptr_t endPage = (start + static_cast<std::uintptr_t>(size)) / pageSize;
    QFile pagemap(QStringLiteral("/proc/self/pagemap"));
    // The file holds one 64-bit entry a page in order of virtual address, so the entry of page n
    // starts at byte 8n.
    if (!pagemap.open(QIODevice::ReadOnly) ||
        !pagemap.seek(static_cast<qint64>(firstPage * sizeof(quint64)))) {
        return std::nullopt;
    }
    int held = 0;
    for (std::uintptr_t page = firstPage; page < endPage; ++page) {
        quint64 entry = 0;
        // A short read gives no answer at all rather than a count that is too low.
        if (pagemap.read(reinterpret_cast<char*>(&entry), sizeof entry) != sizeof entry) {
            return std::nullopt;
        }
        held += (entry >> 63) != 0 ? 1 : 0;  // bit 63: present in memory
    }
    return held;
}

// Squares draw pure light grey as see-through; no picture may contain it.
constexpr QRgb keyColour = qRgb(192, 192, 192);

// Reads built-in resources and files on disk alike, as QFile takes both kinds of path. A file that
// cannot be opened gives an empty array, so callers check the size before they look at the bytes.
QByteArray resourceBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// A picture that cannot be loaded stays a null image through the conversion; the others come out
// in one format whatever their file held.
QImage pictureAt(const QString& path) {
    QImage image(path);
    return image.convertToFormat(QImage::Format_RGB32);
}

// An average colour with channels from 0 to 255. While meanOf is adding up, the same fields hold
// the sums.
struct Mean {
    double red = 0;
    double green = 0;
    double blue = 0;
};

Mean meanOf(const QImage& image, QRect area) {
    Mean m;
    // QRect's bottom() and right() are the last row and column inside it, hence <=: QRect(0, 132,
    // 543, 5) covers rows 132 to 136.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            m.red += qRed(p);
            m.green += qGreen(p);
            m.blue += qBlue(p);
        }
    }
    // For a picture that did not load, image.rect() is empty and the means become 0 / 0, which is
    // NaN. Every < or > with NaN is false, so the QVERIFY checks on it fail.
    const double n = static_cast<double>(area.width()) * area.height();
    return {m.red / n, m.green / n, m.blue / n};
}

Mean meanOf(const QImage& image) {
    return meanOf(image, image.rect());
}

// Counts the pixels of the area that pass the test. The area must lie within the image, as pixel()
// has no valid colour to give outside it.
int countPixels(const QImage& image, QRect area, const std::function<bool(QRgb)>& test) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += test(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// Each channel has its own floor, falling from red to blue as in ivory. The wood, about 99, 51,
// 28, already fails at red.
bool isCream(QRgb p) {
    return qRed(p) > 200 && qGreen(p) > 175 && qBlue(p) > 130;
}
// The plain mean of the channels in whole numbers, rounded down: 100, 100, 101 gives 100.
int brightness(QRgb p) {
    return (qRed(p) + qGreen(p) + qBlue(p)) / 3;
}

// The number of separate bright spots (4-connected) within `area`.
int brightSpots(const QImage& image, QRect area, int threshold) {
    // A flood fill: a bright pixel not yet seen starts a new spot, and the inner loop then marks
    // everything connected to it, so a star counts once whatever its size.
    std::set<std::pair<int, int>> seen;
    int spots = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (brightness(image.pixel(x, y)) < threshold || seen.count({x, y})) {
                continue;
            }
            ++spots;
            std::vector<QPoint> open{{x, y}};
            // Marked when it enters the list, not when it leaves, so a pixel with several bright
            // neighbours is listed only once.
            seen.insert({x, y});
            while (!open.empty()) {
                const QPoint p = open.back();
                open.pop_back();
                // Steps go sideways, up and down only: two bright pixels that touch just at a
                // corner are two spots unless others join them.
                for (QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + step;
                    // contains() has to come first, as it keeps pixel() from being asked outside
                    // the image. It also stops the fill at the area's edge, so a star lying across
                    // two neighbouring areas counts once in each.
                    if (area.contains(q) && !seen.count({q.x(), q.y()}) &&
                        brightness(image.pixel(q)) >= threshold) {
                        seen.insert({q.x(), q.y()});
                        open.push_back(q);
                    }
                }
            }
        }
    }
    return spots;
}

// How much neighbouring pixels differ on average: a measure of fine detail.
double detailOf(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Starts at 1 because each pixel is compared with its left neighbour, which makes width -
        // 1 pairs a row; the image must be at least 2 pixels wide. A row of 10, 30, 20 adds 20 +
        // 10 and averages 15.
        for (int x = 1; x < image.width(); ++x) {
            sum += qAbs(brightness(image.pixel(x, y)) - brightness(image.pixel(x - 1, y)));
        }
    }
    return sum / (image.height() * (image.width() - 1));
}

// The colour components of a JPEG's frame header (SOF0 … SOF2).
int jpegComponents(const QByteArray& jpeg) {
    // Skips the two-byte start marker. Counted from a marker's 0xFF, its code is at 1, the segment
    // length at 2, the sample precision at 4, the height at 5, the width at 7 and the number of
    // components at 9. The bound keeps i + 9 within the data.
    for (qsizetype i = 2; i + 9 < jpeg.size(); ++i) {
        const auto marker = static_cast<quint8>(jpeg[i + 1]);
        if (static_cast<quint8>(jpeg[i]) == 0xFF && marker >= 0xC0 && marker <= 0xC2) {
            return static_cast<quint8>(jpeg[i + 9]);
        }
    }
    // No frame header found; the comparison with 3 then fails.
    return 0;
}

// The sizes at scale 1. addJpegRows doubles them for the @2x files, so a picture added here needs
// both drawings.
const struct {
    const char* name;
    QSize size;
} jpegPictures[] = {{"night-sea", {543, 485}}, {"wood-board", {45, 68}}, {"knight1", {30, 38}},
                    {"knight2", {30, 35}},     {"cross", {28, 25}},      {"reset", {80, 33}}};

QString jpegPath(const char* name, int scale) {
    return QString(":/pictures/%1%2.jpg").arg(name, scale == 2 ? "@2x" : "");
}

// Makes twelve rows, six pictures at two scales, each named by its path so that a failure names
// the file.
void addJpegRows() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    for (const auto& picture : jpegPictures) {
        for (int scale : {1, 2}) {
            QTest::newRow(qPrintable(jpegPath(picture.name, scale)))
                << jpegPath(picture.name, scale) << picture.size * scale;
        }
    }
}

}  // namespace

// Qt Test runs each private slot as a test. Where a slot of the same name ending in _data exists,
// it runs first and fills the table; the test then runs once for each row and takes its values
// with QFETCH.
class TestAssets : public QObject {
    Q_OBJECT

  private slots:
    void jpegsAreBuiltInWithTheirSizeAndColourDepth_data() { addJpegRows(); }
    void jpegsAreBuiltInWithTheirSizeAndColourDepth() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QByteArray bytes = resourceBytes(path);
        // Checked first, so that a missing resource is reported by its path and not as a wrong
        // format.
        QVERIFY2(!bytes.isEmpty(), qPrintable(path + " is not among the resources"));
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), size);
        QCOMPARE(jpegComponents(bytes), 3);  // 24-bit colour, even the grey cross
        // Qt reads a JPEG of three components as RGB32 and one of a single component as 8-bit
        // grey.
        QCOMPARE(reader.read().format(), QImage::Format_RGB32);
    }

    void noPictureHoldsTheKeyColour_data() {
        addJpegRows();
        // Six icon drawings join the twelve JPEG rows.
        for (int size : {16, 32, 48, 64, 128, 256}) {
            const QString png = QString(ASSETS_DIR "/icons/knights-tour-%1.png").arg(size);
            QTest::newRow(qPrintable(png)) << png << QSize(size, size);
        }
    }
    void noPictureHoldsTheKeyColour() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QImage image(path);
        // Also catches a picture that did not load: its size is 0 by 0, and the count below would
        // find no key colour in it and pass.
        QCOMPARE(image.size(), size);
        // The alpha is set to 0xFF before comparing, as it is in keyColour, so a see-through pixel
        // with the same red, green and blue counts too.
        QCOMPARE(
            countPixels(image, image.rect(), [](QRgb p) { return (p | 0xFF000000) == keyColour; }),
            0);
    }

    void doubleSizeDrawingsShowTheSamePicture_data() {
        QTest::addColumn<QString>("name");
        for (const auto& picture : jpegPictures) {
            QTest::newRow(picture.name) << QString(picture.name);
        }
    }
    void doubleSizeDrawingsShowTheSamePicture() {
        QFETCH(QString, name);
        // A mean does not depend on the number of pixels, so the two sizes compare directly.
        const Mean small = meanOf(pictureAt(jpegPath(qPrintable(name), 1)));
        const Mean large = meanOf(pictureAt(jpegPath(qPrintable(name), 2)));
        QVERIFY(qAbs(small.red - large.red) < 6);
        QVERIFY(qAbs(small.green - large.green) < 6);
        QVERIFY(qAbs(small.blue - large.blue) < 6);
    }

    // Drawn anew at the higher resolution: finer detail than the small
    // picture scaled up, so they stay sharp on dense screens.
    void doubleSizeDrawingsHaveFinerDetail_data() {
        QTest::addColumn<QString>("name");
        for (const char* textured : {"night-sea", "wood-board", "knight1", "cross"}) {
            QTest::newRow(textured) << QString(textured);
        }
    }
    void doubleSizeDrawingsHaveFinerDetail() {
        QFETCH(QString, name);
        const QImage large = pictureAt(jpegPath(qPrintable(name), 2));
        // Enlarged to the same size, so that detailOf compares neighbours at the same distance in
        // both. Smooth scaling adds no detail of its own: if the enlarged picture measures 5, the
        // drawn one must exceed 6.
        const QImage scaledUp =
            pictureAt(jpegPath(qPrintable(name), 1))
                .scaled(large.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double drawn = detailOf(large);
        const double upscaled = detailOf(scaledUp);
        QVERIFY2(drawn > 1.2 * upscaled,
                 qPrintable(QString("%1 against %2").arg(drawn).arg(upscaled)));
    }

    void woodIsDarkReddishBrown() {
        for (int scale : {1, 2}) {
            const Mean wood = meanOf(pictureAt(jpegPath("wood-board", scale)));
            // The bounds are strict: the mean red must lie between 91 and 107, with neither end
            // included.
            QVERIFY2(
                qAbs(wood.red - 99) < 8 && qAbs(wood.green - 51) < 8 && qAbs(wood.blue - 28) < 8,
                qPrintable(QString("mean %1 %2 %3").arg(wood.red).arg(wood.green).arg(wood.blue)));
        }
    }

    void nightSeaIsDarkWithMoonStarsAndMoonlightPath() {
        const QImage sea = pictureAt(jpegPath("night-sea", 1));
        const Mean all = meanOf(sea);
        QVERIFY(all.red < 70 && all.green < 70 && all.blue < 80);  // very dark
        QVERIFY(all.blue > all.red + 4);                           // blue-grey
        // The moon: bright in the top-right corner, its visible part about
        // 133 pixels wide along the top edge and 83 high along the right edge.
        auto isMoon = [](QRgb p) { return brightness(p) > 215; };
        // A strip one pixel high, then one a pixel wide at x = 542, the last column, so that the
        // number of bright pixels is a length.
        const int moonWidth = countPixels(sea, QRect(300, 0, 243, 1), isMoon);
        const int moonHeight = countPixels(sea, QRect(542, 0, 1, 138), isMoon);
        // Accepts widths of 125 to 141 and, on the next line, heights of 75 to 91.
        QVERIFY2(qAbs(moonWidth - 133) <= 8, qPrintable(QString::number(moonWidth)));
        QVERIFY2(qAbs(moonHeight - 83) <= 8, qPrintable(QString::number(moonHeight)));
        // About twenty stars, most of them in the left half.
        const int leftStars = brightSpots(sea, QRect(0, 0, 271, 132), 120);
        // Ends at x = 400. On the top row a moon of at most 141 pixels starts no further left than
        // 543 - 141 = 402, so there it is not taken for a star.
        const int otherStars = brightSpots(sea, QRect(271, 0, 130, 132), 120);
        QVERIFY2(leftStars + otherStars >= 14 && leftStars + otherStars <= 28,
                 qPrintable(QString("%1 + %2 stars").arg(leftStars).arg(otherStars)));
        QVERIFY(leftStars > otherStars);
        // A straight horizon: the hazy sky ends sharply on darker water all along it.
        const Mean skyEdge = meanOf(sea, QRect(0, 132, 543, 5));
        // Rows 137 to 139 belong to neither strip, so the horizon may lie anywhere in them. This
        // strip ends at x = 379, short of the columns measured for moonlight below.
        const Mean seaEdge = meanOf(sea, QRect(0, 140, 380, 5));
        QVERIFY(skyEdge.blue > seaEdge.blue + 20);
        // Nearly black on the left and at the bottom; moonlight on the right.
        const Mean leftWater = meanOf(sea, QRect(0, 300, 150, 185));
        const Mean moonlitWater = meanOf(sea, QRect(420, 300, 90, 185));
        QVERIFY(leftWater.red < 20 && leftWater.green < 20 && leftWater.blue < 28);
        QVERIFY(moonlitWater.red > leftWater.red + 30);
    }

    void knightsStandOnTheBoardsWood_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("creamLeast");
        QTest::addColumn<double>("creamMost");
        // The ivory head fills much of the lower right; the hollow one only
        // its outline.
        QTest::newRow("knight1") << QString("knight1") << 38 << 0.35 << 1.0;
        // The two ranges do not meet, 0.25 at most here and 0.35 at least for knight1, so
        // exchanged files would fail.
        QTest::newRow("knight2") << QString("knight2") << 35 << 0.05 << 0.25;
    }
    void knightsStandOnTheBoardsWood() {
        QFETCH(QString, name);
        QFETCH(int, height);
        QFETCH(double, creamLeast);
        QFETCH(double, creamMost);
        for (int scale : {1, 2}) {
            const QImage knight = pictureAt(jpegPath(qPrintable(name), scale));
            // The top-left corner shows bare wood, so it is held to the same means as the
            // wood-board picture, with wider limits.
            const Mean corner = meanOf(knight, QRect(0, 0, 8 * scale, 10 * scale));
            QVERIFY(qAbs(corner.red - 99) < 25 && qAbs(corner.green - 51) < 20 &&
                    qAbs(corner.blue - 28) < 20);
            // Placed from the bottom edge: for knight1 at scale 1 it starts at row 38 - 26 = 12
            // and covers columns 10 to 29 and rows 12 to 37. At scale 2 all of it doubles.
            const QRect lowerRight(10 * scale, (height - 26) * scale, 20 * scale, 26 * scale);
            const double cream = countPixels(knight, lowerRight, isCream) /
                                 static_cast<double>(lowerRight.width() * lowerRight.height());
            QVERIFY2(cream >= creamLeast && cream <= creamMost, qPrintable(QString::number(cream)));
            // No cream at all may reach the upper left. The division drops the remainder: for
            // knight1, 38 / 3 gives 12 rows at scale 1 and 76 / 3 gives 25 at scale 2.
            QCOMPARE(countPixels(knight, QRect(0, 0, 8 * scale, height * scale / 3), isCream), 0);
        }
    }

    void crossIsAGreyXOnWhite() {
        for (int scale : {1, 2}) {
            const QImage cross = pictureAt(jpegPath("cross", scale));
            QCOMPARE(countPixels(cross, cross.rect(),
                                 [](QRgb p) {
                                     // JPEG stores brightness and colour apart, so a grey can come
                                     // back with slightly unequal channels; a difference of up to
                                     // 3 passes.
                                     return qAbs(qRed(p) - qGreen(p)) > 3 ||
                                            qAbs(qGreen(p) - qBlue(p)) > 3;
                                 }),
                     0);
            // Dark along both diagonals, white between their arms.
            auto at = [&](double x, double y) {
                // Takes a point in the small picture's coordinates: (14, 12.5) reads pixel (14,
                // 12) at scale 1 and (28, 25) at scale 2.
                return brightness(
                    cross.pixel(static_cast<int>(x * scale), static_cast<int>(y * scale)));
            };
            QVERIFY(at(14, 12.5) < 110);
            QVERIFY(at(3, 3) < 140 && at(24.5, 3) < 140 && at(3, 21.5) < 140 &&
                    at(24.5, 21.5) < 140);
            QVERIFY(at(14, 3) > 235 && at(14, 22) > 235 && at(3, 12.5) > 235 && at(25, 12.5) > 235);
        }
    }

    void resetDeepensFromNearlyWhiteToBlue() {
        const QImage reset = pictureAt(jpegPath("reset", 1));
        // The first and, below, the last 8 of the 80 columns, over the full height of 33.
        const Mean left = meanOf(reset, QRect(0, 0, 8, 33));
        const Mean right = meanOf(reset, QRect(72, 0, 8, 33));
        QVERIFY(left.red > 215 && left.green > 225 && left.blue > 235);
        QVERIFY(right.blue > right.red + 80 && right.red < 130);
    }

    void iconFileHoldsThreeSizesInTwoDepths() {
        const QByteArray ico = resourceBytes(ASSETS_DIR "/knights-tour.ico");
        // An icon file starts with a 6-byte header, followed by one 16-byte entry for each image.
        // This keeps the reads below, six entries long, within the data.
        QVERIFY(ico.size() > 6 + 6 * 16);
        const auto* bytes = reinterpret_cast<const uchar*>(ico.constData());
        QCOMPARE(qFromLittleEndian<quint16>(bytes + 2), quint16(1));  // an icon
        QCOMPARE(qFromLittleEndian<quint16>(bytes + 4), quint16(6));
        std::set<std::pair<int, int>> images;
        for (int i = 0; i < 6; ++i) {
            const uchar* entry = bytes + 6 + 16 * i;
            // Bytes 0 and 1 of an entry are the width and height; the 16-bit number at byte 6 is
            // the depth in bits per pixel.
            QCOMPARE(entry[0], entry[1]);  // square
            images.insert({entry[0], qFromLittleEndian<quint16>(entry + 6)});
        }
        const std::set<std::pair<int, int>> expected{{48, 8},  {48, 32}, {32, 8},
                                                     {32, 32}, {16, 8},  {16, 32}};
        // A repeated entry would merge in the set and leave fewer than six, so equality means that
        // each size and depth occurs exactly once.
        QCOMPARE(images, expected);
    }

    void iconIsSaturnOnARoundedBlackTile() {
        QImageReader reader(ASSETS_DIR "/knights-tour.ico");
        QCOMPARE(reader.imageCount(), 6);
        // Kept across all images, since one with partly clear pixels is enough: the 8-bit images
        // have a mask that only turns a pixel on or off.
        bool softEdge = false;
        for (int i = 0; i < reader.imageCount(); ++i) {
            QVERIFY(reader.jumpToImage(i));
            // One format with alpha for both depths, so that the same checks fit them all.
            const QImage icon = reader.read().convertToFormat(QImage::Format_ARGB32);
            const int n = icon.width();
            QVERIFY(qAlpha(icon.pixel(0, 0)) < 40);  // curved corners, see-through
            QVERIFY(qAlpha(icon.pixel(n - 1, n - 1)) < 40);
            QCOMPARE(icon.pixel(n / 2, 1), qRgba(0, 0, 0, 255));  // the tile's top edge
            // An eighth of the width up and left of the centre: pixel (6, 6) for n = 16 and (18,
            // 18) for n = 48.
            const QRgb globe = icon.pixel(n / 2 - n / 8, n / 2 - n / 8);
            QVERIFY(qRed(globe) > qGreen(globe) && qGreen(globe) > qBlue(globe) + 40);  // orange
            softEdge = softEdge || countPixels(icon, icon.rect(), [](QRgb p) {
                                       return qAlpha(p) > 0 && qAlpha(p) < 255;
                                   }) > 0;
        }
        QVERIFY(softEdge);
    }

    // The windows carry the small drawings, as the icon files hold them.
    void windowIconIsTheSmallDrawings() {
        const QIcon icon = ui::programIcon();
        QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
        for (int size : {16, 32, 48}) {
            const QImage file(QString(ASSETS_DIR "/icons/knights-tour-%1.png").arg(size));
            // Ratio 1.0 is asked for outright, so that a run on a dense screen also gets the
            // drawing of exactly this size.
            QCOMPARE(icon.pixmap(QSize(size, size), 1.0)
                         .toImage()
                         .convertToFormat(QImage::Format_ARGB32),
                     file.convertToFormat(QImage::Format_ARGB32));
        }
    }

    void picturesAreDecodedOnceAndShared_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("wood board") << "wood-board" << QSize(45, 68);
        QTest::newRow("knight 1") << "knight1" << QSize(30, 38);
        QTest::newRow("knight 2") << "knight2" << QSize(30, 35);
        QTest::newRow("cross") << "cross" << QSize(28, 25);
        QTest::newRow("night sea") << "night-sea" << QSize(543, 485);
        QTest::newRow("reset") << "reset" << QSize(80, 33);
    }
    void picturesAreDecodedOnceAndShared() {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QPixmap first = shownPicture(name);
        QVERIFY(!first.isNull());
        // The size with the ratio divided out: at ratio 2 the wood board has 90 by 136 pixels and
        // still measures 45 by 68 here.
        QCOMPARE(first.deviceIndependentSize().toSize(), size);
        const QPixmap second = shownPicture(name);
        // Pixmaps have equal cache keys only when they share their contents, so decoding the
        // picture again for the second call would fail here.
        QCOMPARE(second.cacheKey(), first.cacheKey());
    }

    // What the program shows is what the picture files hold, pixel for pixel;
    // at ratio 1 it shows the copies decoded when it was built.
    void shownPicturesMatchTheirFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("wood board") << "wood-board";
        QTest::newRow("knight 1") << "knight1";
        QTest::newRow("knight 2") << "knight2";
        QTest::newRow("cross") << "cross";
        QTest::newRow("night sea") << "night-sea";
        QTest::newRow("reset") << "reset";
    }
    void shownPicturesMatchTheirFiles() {
        QFETCH(QString, name);
        const QPixmap shown = shownPicture(name);
        // The ratio of the pixmap decides which file it is held against: 1 the plain one, 2 the
        // @2x one.
        const int scale = static_cast<int>(shown.devicePixelRatio());
        const QImage file =
            QImage(jpegPath(qPrintable(name), scale)).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!file.isNull());
        QCOMPARE(shown.toImage().convertToFormat(QImage::Format_RGB32), file);
    }

    // Once drawn, the sea's pages are let go: the process holds none of them
    // until it draws the sea again, which shows the same pixels.
    void releasedPicturePagesDrawTheSameAgain() {
        const QPixmap sea = ui::nightSeaPixmap();
        // Drawn before the release, to bring the pages into memory and to have an image to compare
        // with afterwards.
        const QImage first = drawnOnce(sea);
        ui::releaseNightSeaPages();
        const QImage pixels = sea.toImage();  // the same pixels, not a copy
        // Zero pages are demanded only at ratio 1, where the sea is the copy decoded when the
        // program was built.
        if (sea.devicePixelRatio() == 1.0) {
            // constBits() and not bits(), which could detach the image: the pages counted would
            // then be those of a fresh copy.
            const std::optional<int> held = pagesHeld(pixels.constBits(), pixels.sizeInBytes());
            QVERIFY2(held.has_value(), "/proc/self/pagemap cannot be read");
            QCOMPARE(*held, 0);
        }
        // Has to come after the count of zero, because drawing reads the pages back in; the last
        // check relies on that.
        QCOMPARE(drawnOnce(sea), first);
        const std::optional<int> heldAgain = pagesHeld(pixels.constBits(), pixels.sizeInBytes());
        QVERIFY2(heldAgain.has_value(), "/proc/self/pagemap cannot be read");
        QVERIFY(*heldAgain > 0);
    }

    void noPictureIsANullPixmap() { QVERIFY(ui::pixmapFor(engine::Picture::None).isNull()); }

    // Run once at ratio 1 and once at ratio 2 (see CMakeLists.txt).
    void denseScreensGetTheDoubleSizeDrawing() {
        // An unset variable reads as 0, which the next line reports with a hint on how to run the
        // test.
        const double expected = qEnvironmentVariableIntValue("EXPECTED_DEVICE_PIXEL_RATIO");
        QVERIFY2(expected >= 1, "run by ctest, which says which ratio to expect");
        QCOMPARE(qApp->devicePixelRatio(), expected);
        const QPixmap wood = ui::pixmapFor(engine::Picture::WoodBoard);
        QCOMPARE(wood.devicePixelRatio(), expected);
        // size() counts the pixmap's own pixels, so 90 by 136 is expected at ratio 2.
        QCOMPARE(wood.size(), QSize(45, 68) * static_cast<int>(expected));
    }
};

// Supplies main() with the application object, which must exist before a QPixmap is made and which
// qApp refers to.
QTEST_MAIN(TestAssets)
#include "test_assets.moc"
