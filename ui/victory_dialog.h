#pragma once

#include "dialog_window.h"

namespace ui {

class GraphicalButton;

// "Победа!!!": made once, then hidden and shown again where the player left it.
// OK and the close box hide it; Escape does nothing, as OK is neither the
// default nor the cancel button.
class VictoryDialog : public DialogWindow {
    Q_OBJECT
  public:
    explicit VictoryDialog(QWidget* owner);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    GraphicalButton* okButton_;
};

}  // namespace ui
