#pragma once

#include <cstdint>
#include <stdexcept>

namespace engine {

// The number of the last registered move: a signed 16-bit value whose raise and
// lower never wrap. A result outside its range throws and leaves it unchanged.
class MoveCounter {
  public:
    constexpr std::int16_t value() const { return value_; }
    void raise() { value_ = checked(value_ + 1); }
    void lower() { value_ = checked(value_ - 1); }
    void set(std::int16_t v) { value_ = v; }

    friend constexpr bool operator==(MoveCounter c, int v) { return c.value_ == v; }

  private:
    static std::int16_t checked(int result) {
        if (result < INT16_MIN || result > INT16_MAX) {
            throw std::overflow_error("moveCount overflow");
        }
        return static_cast<std::int16_t>(result);
    }

    std::int16_t value_ = 0;
};

}  // namespace engine
