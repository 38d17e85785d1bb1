#include "board_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "fonts.h"
#include "graphical_button.h"
#include "picture_library.h"
#include "reading_cursor.h"
#include "square_description.h"
#include "system_colours.h"
#include "twips.h"

namespace ui {
namespace {

// The frame's place in the window; the squares are placed within it.
constexpr QRect frameRect = twipRect(1560, 240, 5295, 5295);

// Rows count from the bottom. Neighbours overlap by a pixel, so no frame shows
// between them; the frame shows wider above the board than below it.
QRect squareRect(int n) {
    const int left = 240 + 480 * engine::columnOf(n);
    const int top = 4680 - 480 * engine::rowOf(n);
    return twipRect(left, top, 495, 495);
}

// The part of square n that the squares laid over it leave uncovered, in its
// own coordinates. Squares made later lie on top, so each covers a pixel's
// edge of its left and lower neighbours: the square to the right covers a
// column, those above cover a row, and one rectangle is left. Given as the
// square's mask, it keeps a repaint of one square from repainting those edges
// of its neighbours too.
QRegion uncoveredPart(int n) {
    const QRect square = squareRect(n);
    QRect part = square;
    if (engine::columnOf(n) + 1 < engine::boardSide) {
        part.setRight(squareRect(n + 1).left() - 1);
    }
    if (engine::rowOf(n) + 1 < engine::boardSide) {
        part.setTop(squareRect(n + engine::boardSide).bottom() + 1);
    }
    return QRegion(part.translated(-square.topLeft()));
}

}  // namespace

BoardView::BoardView(QWidget* parent) : QWidget(parent), cursor_(new ReadingCursor(this)) {
    setObjectName(QStringLiteral("board"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(frameRect);
    // Set once here, the squares take it on as they are made.
    setFont(moveNumberFont());
    QWidget* previous = nullptr;
    for (int n = 1; n <= engine::squareCount; ++n) {
        auto* square =
            new GraphicalButton(squareName(n), GraphicalButton::CaptionPlace::NearBottom, this);
        // Known by its number before a screen reader can ask for its interface.
        squares_[static_cast<std::size_t>(n - 1)] = square;
        square->setGeometry(squareRect(n));
        square->setMask(uncoveredPart(n));
        square->setAccessibleName(squarePlace(n));
        square->shareCaptionLayouts(&captionLayouts_);
        connect(square, &GraphicalButton::clicked, this, [this, n] { emit squareClicked(n); });
        if (previous != nullptr) {
            setTabOrder(previous, square);
        }
        previous = square;
    }
}

BoardView::~BoardView() {
    for (GraphicalButton*& square : squares_) {
        delete square;
        square = nullptr;
    }
}

GraphicalButton* BoardView::square(int n) const {
    return squares_.at(static_cast<std::size_t>(n - 1));
}

int BoardView::numberOf(const QObject* square) const {
    const auto found = std::find(squares_.begin(), squares_.end(), square);
    return found == squares_.end() ? 0 : static_cast<int>(found - squares_.begin()) + 1;
}

void BoardView::showTour(const engine::Tour& tour, options::SystemColour squareColour) {
    for (int n = 1; n <= engine::squareCount; ++n) {
        const engine::Square& state = tour.square(n);
        const SquareLook look{state.moveNumber, state.clickable, n == tour.knightSquare(),
                              state.picture, squareColour};
        SquareLook& shown = shown_[static_cast<std::size_t>(n - 1)];
        if (look == shown) {
            continue;
        }
        shown = look;
        GraphicalButton* button = square(n);
        button->setText(QString::number(state.moveNumber));
        button->setEnabled(state.clickable);
        button->setFace(pixmapFor(state.picture));
        button->setBackColour(squareColour);
        button->setScreenReaderText(squareReading(tour, n));
    }
}

void BoardView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), colourOf(options::SystemColour::WindowText, palette()));
}

}  // namespace ui
