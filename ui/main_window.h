#pragma once

#include <QMainWindow>
#include <functional>
#include <vector>

#include "engine/tour.h"
#include "options/appearance.h"
#include "options/option_items.h"

class QAction;
class QMenu;

namespace ui {

class BoardView;
class GraphicalButton;
class VictoryDialog;

// The main window: the board over the night sea, the Reset button, the contact
// address and the menus. It holds the tour and the appearance choices for the
// whole run; each event changes them and then brings every widget in line in
// one place.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Show the window centred on its screen.
    void showCentred();

    const engine::Tour& tour() const { return tour_; }
    const options::Appearance& appearance() const { return appearance_; }
    GraphicalButton* square(int n) const;
    VictoryDialog* victoryDialog() const { return victory_; }

    static const QString contactAddress;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls(QWidget* surface);
    void buildMenus();
    void addOptionItem(QMenu* menu, const QString& name, const QString& caption,
                       std::function<options::ItemState()> state, std::function<void()> choose);
    void addCommand(const QString& name, const QString& caption, void (MainWindow::*open)());

    void clickSquare(int n);
    // Runs one change of the game and shows its outcome.
    void changeAndShow(const std::function<void()>& change);
    void showState();

    void showVictory();
    void openAbout();
    void openRules();

    options::Appearance appearance_;
    engine::Tour tour_{options::picturesFor(appearance_)};
    BoardView* board_ = nullptr;
    struct OptionItem {
        QAction* action;
        std::function<options::ItemState()> state;
    };
    std::vector<OptionItem> optionItems_;
    VictoryDialog* victory_ = nullptr;
    bool shrunk_ = false;
};

}  // namespace ui
