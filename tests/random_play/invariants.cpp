/*
 * Works out what a game should look like from the player's events alone and compares that with the
 * real tour and appearance. Apart from a reset, the click methods first ask whether the event is
 * enabled, then update the path, the visited flags or the choices. Pictures that depend on when
 * they were drawn are stored; the others are derived on request. The check passes one Findings
 * through its comparisons in a fixed order, and the model must have had the same events as the
 * game before it runs.
 */
#include "invariants.h"

#include <cstdlib>

#include "options/option_items.h"

namespace board_invariants {
namespace {

using engine::Picture;
using options::SystemColour;

constexpr int startSquare = 1;
// The path counts square 1 as its first entry, so a complete tour has one entry for each square.
constexpr int tourLength = engine::squareCount;

// Worked out from rows and columns here rather than taken from the engine's
// table of targets, so that a wrong table shows. Square n lies in row (n-1)/10
// and column (n-1)%10.
bool isKnightMove(int from, int to) {
    // Taking 1 off first keeps a row's tenth square in that row. From 1 to 13 the differences are
    // 1 and 2, a knight move; from 10 to 22, also 12 apart, they are 2 and 8, so a move cannot
    // wrap round the edge.
    const int dr = std::abs((from - 1) / 10 - (to - 1) / 10);
    const int dc = std::abs((from - 1) % 10 - (to - 1) % 10);
    return (dr == 1 && dc == 2) || (dr == 2 && dc == 1);
}

// The desktop colour the squares wear: "Цвет 1"..."Цвет 6", "Цвет 1"'s while
// no colour was chosen.
SystemColour squareColourOf(const PlayModel& model) {
    constexpr std::array<SystemColour, 6> colours{
        SystemColour::TooltipBackground, SystemColour::InactiveCaptionText,
        SystemColour::DesktopBackground, SystemColour::ButtonFace,
        SystemColour::HighlightedText,   SystemColour::Highlight,
    };
    // Colours 0 and 1 both take the first entry; 5 takes index 4, HighlightedText. The index is
    // not checked, so the colour must lie in 0 to 6.
    return colours[static_cast<std::size_t>(model.colour() == 0 ? 0 : model.colour() - 1)];
}

const char* nameOf(Picture p) {
    switch (p) {
        case Picture::None:
            return "no picture";
        case Picture::WoodBoard:
            return "wood";
        case Picture::SolidKnight:
            return "solid knight";
        case Picture::HollowKnight:
            return "hollow knight";
        case Picture::Cross:
            return "cross";
    }
    return "unknown picture";
}

const char* nameOf(SystemColour c) {
    switch (c) {
        case SystemColour::DesktopBackground:
            return "desktop background";
        case SystemColour::MenuBackground:
            return "menu background";
        case SystemColour::WindowText:
            return "window text";
        case SystemColour::ActiveBorder:
            return "active border";
        case SystemColour::InactiveBorder:
            return "inactive border";
        case SystemColour::Highlight:
            return "highlight";
        case SystemColour::HighlightedText:
            return "highlighted text";
        case SystemColour::ButtonFace:
            return "button face";
        case SystemColour::InactiveCaptionText:
            return "inactive caption text";
        case SystemColour::ButtonLight:
            return "button light";
        case SystemColour::TooltipBackground:
            return "tooltip background";
    }
    return "unknown colour";
}

// Collects the first broken rule; later ones are not looked at.
class Findings {
  public:
    std::optional<std::string> result() const { return first_; }

    template <typename T>
    void expect(const std::string& what, const T& actual, const T& expected) {
        if (!first_ && !(actual == expected)) {
            report(what, show(actual), show(expected));
        }
    }

    // The name is put together only for the message: this runs after every event.
    template <typename T>
    void expectSquare(int n, const char* attribute, const T& actual, const T& expected) {
        if (!first_ && !(actual == expected)) {
            report("square " + std::to_string(n) + " " + attribute, show(actual), show(expected));
        }
    }

  private:
    static std::string show(Picture p) { return nameOf(p); }
    static std::string show(SystemColour c) { return nameOf(c); }
    // Without this overload a bool would be promoted to int and read as 1 or 0.
    static std::string show(bool b) { return b ? "yes" : "no"; }
    static std::string show(int v) { return std::to_string(v); }

    void report(const std::string& what, const std::string& actual, const std::string& expected) {
        first_ = what + " is " + actual + ", expected " + expected;
    }

    std::optional<std::string> first_;
};

Picture expectedPicture(const PlayModel& model, int n) {
    if (model.tourComplete()) {
        // The repaint at move 100, then the final square's targets marked visited.
        if (isKnightMove(model.knightSquare(), n)) {
            return model.visitedPicture();
        }
        // Square 1 gets here only if it is not a knight move from the final square; otherwise it
        // counts as visited above. The final square itself gets the board picture, not a knight.
        return n == startSquare ? model.startSquarePicture() : model.boardPicture();
    }
    // Must come before the test for the knight's square: after a new game the stored knight
    // picture is still the last game's until a move is made.
    if (model.path().size() == 1) {
        return n == startSquare ? model.startSquarePicture() : model.boardPicture();
    }
    if (n == model.knightSquare()) {
        return model.knightSquarePicture();
    }
    // Every square the knight has left is a target of the square it went to.
    return model.visited(n) ? model.visitedPicture() : model.boardPicture();
}

void checkMoves(Findings& f, const engine::Tour& tour, const PlayModel& model) {
    const int moves = static_cast<int>(model.path().size());
    f.expect("moveCount", tour.moveCount(), moves);
    f.expect("the knight's square", tour.knightSquare(), model.knightSquare());
    // Indexed by square number, so entry 0 is unused. Squares off the path keep 0, and the path 1,
    // 13, 34 sets entry 34 to 3.
    std::array<int, engine::squareCount + 1> numbers{};
    for (int move = 1; move <= moves; ++move) {
        numbers[static_cast<std::size_t>(model.path()[static_cast<std::size_t>(move - 1)])] = move;
    }
    for (int n = 1; n <= engine::squareCount; ++n) {
        f.expectSquare(n, "move number", tour.square(n).moveNumber,
                       numbers[static_cast<std::size_t>(n)]);
    }
}

void checkSquares(Findings& f, const engine::Tour& tour, const PlayModel& model) {
    for (int n = 1; n <= engine::squareCount; ++n) {
        const engine::Square& s = tour.square(n);
        f.expectSquare(n, "clickable", s.clickable, model.squareEnabled(n));
        f.expectSquare(n, "picture", s.picture, expectedPicture(model, n));
    }
}

void checkItem(Findings& f, const std::string& name, const options::ItemState& item, bool checked,
               bool enabled) {
    f.expect(name + " checked", item.checked, checked);
    f.expect(name + " enabled", item.enabled, enabled);
}

void checkItems(Findings& f, const options::Appearance& appearance, const PlayModel& model) {
    using options::BoardFormat;
    using options::Knight;
    checkItem(f, "format 1 item", options::formatItem(appearance, BoardFormat::Wooden),
              model.format() == 1, model.formatEnabled(1));
    checkItem(f, "format 2 item", options::formatItem(appearance, BoardFormat::Plain),
              model.format() == 2, model.formatEnabled(2));
    checkItem(f, "knight 1 item", options::knightItem(appearance, Knight::Solid),
              model.knight() == 1, model.knightEnabled(1));
    checkItem(f, "knight 2 item", options::knightItem(appearance, Knight::Hollow),
              model.knight() == 2, model.knightEnabled(2));
    for (int k = 1; k <= 6; ++k) {
        checkItem(f, "colour " + std::to_string(k) + " item", options::colourItem(appearance, k),
                  model.colour() == k, model.colourEnabled(k));
    }
}

}  // namespace

// Puts square 1 in the path, which must not be empty because knightSquare reads its last entry.
PlayModel::PlayModel() {
    newGame();
}

// Before the first move, a click on square 1 opens 13 and 22, the two knight moves from that
// corner. Later the knight's own square stays enabled, so even a finished tour accepts a click
// there.
bool PlayModel::squareEnabled(int n) const {
    if (path_.size() == 1) {
        return n == startSquare || (startOffered_ && (n == 13 || n == 22));
    }
    return n == knightSquare() || (!visited(n) && isKnightMove(knightSquare(), n));
}

bool PlayModel::colourEnabled(int k) const {
    return format_ == 1 && colour_ != k;
}

bool PlayModel::tourComplete() const {
    return path_.size() == tourLength;
}

// In ascending order. The list is empty before square 1 is clicked in a new game as well as at a
// dead end, so a caller needs the path length to tell them apart.
std::vector<int> PlayModel::offers() const {
    std::vector<int> squares;
    for (int n = 1; n <= engine::squareCount; ++n) {
        if (n != knightSquare() && squareEnabled(n)) {
            squares.push_back(n);
        }
    }
    return squares;
}

Picture PlayModel::knightPicture() const {
    return knight_ == 1 ? Picture::SolidKnight : Picture::HollowKnight;
}

Picture PlayModel::boardPicture() const {
    return format_ == 1 ? Picture::WoodBoard : Picture::None;
}

// The wooden board marks a visited square by taking its wood away, the plain one by adding a
// cross.
Picture PlayModel::visitedPicture() const {
    return format_ == 1 ? Picture::None : Picture::Cross;
}

void PlayModel::clickSquare(int n) {
    if (!squareEnabled(n)) {
        return;
    }
    // This click only opens the targets. The knight is not redrawn, even if another one was
    // chosen.
    if (path_.size() == 1 && n == startSquare) {
        startOffered_ = true;
        return;
    }
    if (n != knightSquare()) {
        path_.push_back(n);
        visited_[static_cast<std::size_t>(n)] = true;
    }
    // A repeated click on the knight draws it afresh with the current picture.
    knightSquarePicture_ = knightPicture();
    // A repeated click on the final square gets here too, so it counts as another completion and
    // repaints with the current knight.
    if (tourComplete()) {
        ++victoryRequests_;
        repaint();
    }
}

void PlayModel::clickReset() {
    newGame();
}

void PlayModel::clickColour(int k) {
    if (colourEnabled(k)) {
        colour_ = k;
    }
}

void PlayModel::clickFormat(int f) {
    if (formatEnabled(f)) {
        format_ = f;
        // Set to 1, not 0, so the first colour item is checked after a format change even if no
        // colour was picked before.
        colour_ = 1;
        newGame();
    }
}

// The stored pictures stay as they are; the choice shows at the next drawing.
void PlayModel::clickKnight(int k) {
    if (knightEnabled(k)) {
        knight_ = k;
    }
}

void PlayModel::newGame() {
    path_.assign(1, startSquare);
    visited_.fill(false);
    visited_[startSquare] = true;
    startOffered_ = false;
    repaint();
}

void PlayModel::repaint() {
    // Stored rather than derived, because a knight chosen later must not change what square 1
    // already shows.
    startSquarePicture_ = knightPicture();
}

std::optional<std::string> check(const engine::Tour& tour, const options::Appearance& appearance,
                                 const PlayModel& model) {
    Findings f;
    // Moves come first, so a missing move is reported as such and not as one of the picture or
    // clickable differences it causes.
    checkMoves(f, tour, model);
    checkSquares(f, tour, model);
    f.expect("square colour", options::squareColourFor(appearance), squareColourOf(model));
    checkItems(f, appearance, model);
    return f.result();
}

}  // namespace board_invariants
