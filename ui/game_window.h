#pragma once

#include <QMainWindow>
#include <array>
#include <functional>

#include "engine/board.h"

class QAction;

namespace ui {

class GraphicalButton;
class ContactLabel;
class VictoryWindow;

// The main window: the board of 100 squares on its dark frame over the night
// sea, the Reset button, the contact address and the menus. It owns the game's
// state for the whole run; each event calls the engine and then brings every
// widget in line with the state in one place.
class Game : public QMainWindow {
    Q_OBJECT
  public:
    explicit Game(QWidget* parent = nullptr);
    ~Game() override;

    // Start-up of the board, before the window is first shown.
    void formLoad();

    // Show the window centred on its screen.
    void showCentred();

    engine::Board& board() { return board_; }
    GraphicalButton* square(int n) const;
    VictoryWindow* victoryWindow() const { return victory_; }

    static const QString contactAddress;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // Asks for the victory dialog from inside a move.
    struct VictoryRequest : engine::VictoryDialog {
        Game& game;
        explicit VictoryRequest(Game& g) : game(g) {}
        void show() override { game.showVictory(); }
    };

    void buildBoard(QWidget* surface);
    void buildMenus();
    void addOptionItem(QMenu* menu, const char* name, const char* caption,
                       const engine::OptionItem& item, std::function<void()> click);
    void addCommand(const char* name, const char* caption, void (Game::*open)());

    // Runs one change of the game and shows its outcome.
    void play(const std::function<void()>& change);
    void showState();

    void showVictory();
    void openAbout();
    void openRules();
    void Win95Shrivel(QWidget* window);

    VictoryRequest victoryRequest_{*this};
    engine::Board board_{victoryRequest_};
    std::array<GraphicalButton*, engine::squareCount> squares_{};
    std::vector<std::pair<QAction*, const engine::OptionItem*>> optionItems_;
    VictoryWindow* victory_ = nullptr;
    bool shrunk_ = false;
};

}  // namespace ui
