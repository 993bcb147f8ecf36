// A row of buttons for one of the player's options with a few steps (the controls' size):
// each button calls Choose with its step, which is stored at once; the chosen button is drawn
// in `chosenColor`, the others in `otherColor`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace engine {
class Assets;
class Image;
} // namespace engine

namespace game {

class OptionChoice : public engine::Component {
  public:
    std::string key; ///< the stored option (an int of the key table)
    std::vector<engine::Link<engine::Image>> choices; ///< by step
    engine::Color chosenColor{1.0f, 0.83f, 0.35f, 1.0f};
    engine::Color otherColor{0.55f, 0.55f, 0.62f, 1.0f};

    void start() override { show(); }
    /// Stores `step`; a step without a button is refused with a log line.
    void Choose(int step);
    /// The stored step, or the key table's missing step when it is missing or has no button.
    int chosen() const;

    static void reflect(engine::TypeBuilder<OptionChoice> t);
    static bool checkKey(const engine::Component& c, const engine::Assets& assets, std::string& at,
                         std::string& what);

  private:
    void show();
};

} // namespace game
