#pragma once

#include <QMainWindow>
#include <functional>
#include <vector>

#include "game/game.h"
#include "options/option_items.h"
#include "twips.h"

class QAction;
class QMenu;

namespace ui {

class BoardView;
class GraphicalButton;
class ScreenReaderNews;
class VictoryDialog;

// The main window: the board over the night sea, the Reset button, the contact
// address and the menus. It holds the game for the whole run; each request of
// the player's changes it and then brings every widget in line in one place.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Show the window centred on its screen.
    void showCentred();

    const engine::Tour& tour() const { return game_.tour(); }
    const options::Appearance& appearance() const { return game_.appearance(); }
    GraphicalButton* square(int n) const;
    VictoryDialog* victoryDialog() const { return victory_; }

    static const QString contactAddress;
    // The area below the menu bar, as designed.
    static constexpr QSize clientSize{px(8100), px(7260)};

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls(QWidget* surface);
    void buildMenus();
    void addOptionItem(QMenu* menu, const QString& name, const QString& caption,
                       std::function<options::ItemState()> state, std::function<void()> choose,
                       const QString& afterwards = {});
    void addCommand(const QString& name, const QString& caption, void (MainWindow::*open)());

    QWidget* leaveMenuBar();
    void clickSquare(int n);
    // Runs one request of the player's, unless a dialog is open, shows the
    // outcome and tells a screen reader the news the request returns.
    void act(const std::function<QString()>& request);
    void keepFocusOnTheBoard();
    void showState();

    void showVictory();
    void openAbout();
    void openRules();

    game::Game game_;
    BoardView* board_ = nullptr;
    ScreenReaderNews* news_ = nullptr;
    struct OptionItem {
        QAction* action;
        std::function<options::ItemState()> state;
    };
    std::vector<OptionItem> optionItems_;
    VictoryDialog* victory_ = nullptr;
    bool shrunk_ = false;
};

}  // namespace ui
