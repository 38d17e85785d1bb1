#include "invariants.h"

#include <cstdlib>
#include <sstream>

namespace board_invariants {
namespace {

using engine::Picture;

constexpr int startSquare = 1;
constexpr int tourLength = engine::squareCount;

// Worked out from rows and columns here rather than taken from the engine's
// table of targets, so that a wrong table shows.
bool isKnightMove(int from, int to) {
    const int dr = std::abs(engine::rowOf(from) - engine::rowOf(to));
    const int dc = std::abs(engine::columnOf(from) - engine::columnOf(to));
    return (dr == 1 && dc == 2) || (dr == 2 && dc == 1);
}

// The system colour index behind "Цвет 1"..."Цвет 6".
constexpr std::array<std::uint8_t, 6> colourIndices{24, 19, 1, 15, 14, 13};

const char* pictureName(Picture p) {
    switch (p) {
        case Picture::None:
            return "no picture";
        case Picture::WoodBoard:
            return "wood board";
        case Picture::Knight1:
            return "knight 1";
        case Picture::Knight2:
            return "knight 2";
        case Picture::Cross:
            return "cross";
        case Picture::NightSea:
            return "night sea";
        case Picture::Reset:
            return "Reset";
        case Picture::Icon:
            return "icon";
    }
    return "unknown picture";
}

// Collects the first broken rule; later ones are not looked at.
class Findings {
  public:
    bool ok() const { return !first_; }
    std::optional<std::string> result() const { return first_; }

    template <typename T>
    void expect(const std::string& what, const T& actual, const T& expected) {
        if (ok() && !(actual == expected)) {
            report(what, show(actual), show(expected));
        }
    }

    // The name is put together only for the message: this runs after every event.
    template <typename T>
    void expectSquare(int n, const char* attribute, const T& actual, const T& expected) {
        if (ok() && !(actual == expected)) {
            report("a" + std::to_string(n) + " " + attribute, show(actual), show(expected));
        }
    }

  private:
    static std::string show(const std::string& s) { return '"' + s + '"'; }
    static std::string show(Picture p) { return pictureName(p); }
    static std::string show(bool b) { return b ? "yes" : "no"; }
    static std::string show(int v) { return std::to_string(v); }
    static std::string show(engine::Colour c) {
        std::ostringstream out;
        out << "0x" << std::hex << std::uppercase << c;
        return out.str();
    }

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
        return n == startSquare ? model.startSquarePicture() : model.boardPicture();
    }
    if (model.path().size() == 1) {
        return n == startSquare ? model.startSquarePicture() : model.boardPicture();
    }
    if (n == model.knightSquare()) {
        return model.knightSquarePicture();
    }
    // Every square the knight has left is a target of the square it went to.
    return model.visited(n) ? model.visitedPicture() : model.boardPicture();
}

void checkMoveRecord(Findings& f, const engine::Board& board, const PlayModel& model) {
    const int moves = static_cast<int>(model.path().size());
    f.expect("moveCount", static_cast<int>(board.moveCount.value()), moves);
    std::array<std::string, engine::squareCount + 1> captions;
    captions.fill("0");
    for (int move = 1; move <= moves; ++move) {
        captions[static_cast<std::size_t>(model.path()[static_cast<std::size_t>(move - 1)])] =
            std::to_string(move);
    }
    for (int n = 1; n <= engine::squareCount; ++n) {
        f.expectSquare(n, "caption", board.a(n).caption, captions[static_cast<std::size_t>(n)]);
    }
    f.expect("d3 caption", board.d3.caption, moves == 1 ? std::string() : std::to_string(moves));
}

void checkSquares(Findings& f, const engine::Board& board, const PlayModel& model) {
    const engine::Colour colour = engine::systemColour(
        colourIndices[static_cast<std::size_t>(model.colour() == 0 ? 0 : model.colour() - 1)]);
    for (int n = 1; n <= engine::squareCount; ++n) {
        const engine::Square& s = board.a(n);
        f.expectSquare(n, "enabled", s.enabled, model.squareEnabled(n));
        f.expectSquare(n, "picture", s.picture, expectedPicture(model, n));
        f.expectSquare(n, "back colour", s.backColour, colour);
    }
}

void checkHolders(Findings& f, const engine::Board& board, const PlayModel& model) {
    f.expect("d1 picture", board.d1.picture, model.boardPicture());
    f.expect("d2 picture", board.d2.picture, model.knightPicture());
    f.expect("d3 picture", board.d3.picture, model.visitedPicture());
    f.expect("d4 picture", board.d4.picture, Picture::Knight1);
    f.expect("d5 picture", board.d5.picture, Picture::Knight2);
    f.expect("d6 picture", board.d6.picture, Picture::Cross);
    f.expect("d7 picture", board.d7.picture, Picture::WoodBoard);
}

void checkItem(Findings& f, const std::string& name, const engine::OptionItem& item, bool checked,
               bool enabled) {
    f.expect(name + " checked", item.checked, checked);
    f.expect(name + " enabled", item.enabled, enabled);
}

void checkItems(Findings& f, const engine::Board& board, const PlayModel& model) {
    checkItem(f, "format 1 item", board.m1m3m1, model.format() == 1, model.formatEnabled(1));
    checkItem(f, "format 2 item", board.m1m3m2, model.format() == 2, model.formatEnabled(2));
    checkItem(f, "knight 1 item", board.m1m2m1, model.knight() == 1, model.knightEnabled(1));
    checkItem(f, "knight 2 item", board.m1m2m2, model.knight() == 2, model.knightEnabled(2));
    const std::array<const engine::OptionItem*, 6> colours{
        &board.m1m1m1, &board.m1m1m2, &board.m1m1m3, &board.m1m1m4, &board.m1m1m5, &board.m1m1m6};
    for (int k = 1; k <= 6; ++k) {
        checkItem(f, "colour " + std::to_string(k) + " item",
                  *colours[static_cast<std::size_t>(k - 1)], model.colour() == k,
                  model.colourEnabled(k));
    }
}

}  // namespace

PlayModel::PlayModel() {
    newGame();
}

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
    return knight_ == 1 ? Picture::Knight1 : Picture::Knight2;
}

Picture PlayModel::boardPicture() const {
    return format_ == 1 ? Picture::WoodBoard : Picture::None;
}

Picture PlayModel::visitedPicture() const {
    return format_ == 1 ? Picture::None : Picture::Cross;
}

void PlayModel::clickSquare(int n) {
    if (!squareEnabled(n)) {
        return;
    }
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
        colour_ = 1;
        newGame();
    }
}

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
    startSquarePicture_ = knightPicture();
}

std::optional<std::string> check(const engine::Board& board, const PlayModel& model) {
    Findings f;
    checkMoveRecord(f, board, model);
    checkSquares(f, board, model);
    checkHolders(f, board, model);
    checkItems(f, board, model);
    return f.result();
}

}  // namespace board_invariants
