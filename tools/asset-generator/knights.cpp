// The two knight pictures: a chess knight's head facing right on the board's
// wood, once ivory with a black outline, once hollow.

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <stdexcept>

#include "pictures.h"
#include "wood.h"

namespace {

// The chess knight of DejaVu Sans, taken from the font file itself so that no
// substituted font can change the drawing.
const char* const knightFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr char16_t whiteKnight = u'\u2658';  // outline with eye and mouth

// Where the head sits in every knight picture: the lower-right two-thirds,
// its neck running out through the bottom edge.
constexpr double headHeight = 27.0;
constexpr double headRight = 29.5;

const QFont& knightFont() {
    static const QFont font = [] {
        const int id = QFontDatabase::addApplicationFont(knightFontFile);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            throw std::runtime_error("cannot load the knight's font (fonts-dejavu-core)");
        }
        QFont f(families.front());
        f.setPixelSize(200);
        return f;
    }();
    return font;
}

// The glyph in picture coordinates of a picture `pictureHeight` high. The font
// draws the knight facing left, so it is mirrored to face right.
QPainterPath knightGlyph(double pictureHeight) {
    QPainterPath glyph;
    glyph.addText(0, 0, knightFont(), QString(QChar(whiteKnight)));
    const QRectF box = glyph.boundingRect();
    const double size = headHeight / box.height();
    QTransform place;
    place.translate(headRight, pictureHeight - headHeight);
    place.scale(-size, size);
    place.translate(-box.left(), -box.top());
    return place.map(glyph);
}

// The outer contour of the glyph: its largest closed figure.
QPainterPath silhouetteOf(const QPainterPath& glyph) {
    QPolygonF largest;
    for (const QPolygonF& figure : glyph.toSubpathPolygons()) {
        const QRectF b = figure.boundingRect();
        if (b.width() * b.height() >
            largest.boundingRect().width() * largest.boundingRect().height()) {
            largest = figure;
        }
    }
    QPainterPath outline;
    outline.addPolygon(largest);
    outline.closeSubpath();
    return outline;
}

const QColor ivory(250, 244, 226);
const QColor cream(226, 208, 170);
const QColor rim(244, 226, 190, 150);

QImage knightOnWood(int height, int scale, std::uint32_t woodSeed) {
    return drawWood(QSize(30, height), scale, woodSeed);
}

QPainter& prepare(QPainter& painter, int scale) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    return painter;
}

}  // namespace

QImage drawKnight1(int scale) {
    constexpr int height = 38;
    QImage image = knightOnWood(height, scale, 211);
    const QPainterPath glyph = knightGlyph(height);
    const QPainterPath body = silhouetteOf(glyph);
    QPainter painter(&image);
    prepare(painter, scale);
    // A lighter rim lifts the white head off the dark wood.
    painter.strokePath(body, QPen(rim, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Lit from the upper left: ivory there, cream towards the neck.
    QLinearGradient light(body.boundingRect().topLeft(), body.boundingRect().bottomRight());
    light.setColorAt(0.0, ivory);
    light.setColorAt(1.0, cream);
    painter.fillPath(body, light);
    painter.fillPath(glyph, QColor(12, 10, 8));
    return image;
}

QImage drawKnight2(int scale) {
    constexpr int height = 35;
    QImage image = knightOnWood(height, scale, 307);
    const QPainterPath glyph = knightGlyph(height);
    QPainter painter(&image);
    prepare(painter, scale);
    // An ivory line outside the black outline; the wood shows through the head.
    painter.strokePath(silhouetteOf(glyph),
                       QPen(ivory, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(glyph, QColor(12, 10, 8));
    return image;
}
