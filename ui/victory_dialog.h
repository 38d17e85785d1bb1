#pragma once

#include "dialog_window.h"

namespace ui {

class GraphicalButton;

// "Победа!!!": made once, then hidden and shown again where the player left it.
// OK and the close box hide it; Escape does nothing, as it is no cancel.
class VictoryDialog : public DialogWindow {
    Q_OBJECT
  public:
    explicit VictoryDialog(QWidget* owner);

    // Hide it again, as OK does.
    void dismiss();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    GraphicalButton* okButton_;
};

}  // namespace ui
