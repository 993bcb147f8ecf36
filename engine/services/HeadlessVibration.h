// Vibration for headless runs: counts the requests.
#pragma once

#include "engine/services/Vibration.h"

namespace engine {

class HeadlessVibration : public Vibration {
  public:
    void vibrate() override { ++count_; }
    /// Vibrations asked for so far.
    int count() const { return count_; }

  private:
    int count_ = 0;
};

} // namespace engine
