#pragma once

namespace engine {

// The window that congratulates the player. Showing it returns at once: the
// move that completed the tour goes on behind it.
class VictoryDialog {
  public:
    virtual ~VictoryDialog() = default;
    virtual void show() = 0;
};

}  // namespace engine
