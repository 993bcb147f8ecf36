// A settings switch for one of the player's on/off options (0 or 1 under its own key): a
// button whose picture shows the state. A tap flips it and stores it at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace engine {
class Assets;
struct Sprite;
} // namespace engine

namespace game {

class OptionSwitch : public engine::Component {
  public:
    std::string key;                            ///< the stored option (an int of the key table)
    std::vector<const engine::Sprite*> sprites; ///< entry 0: on, entry 1: off

    void start() override { show(); }
    /// Flips the option and stores it.
    void Toggle();
    bool isOn() const;

    static void reflect(engine::TypeBuilder<OptionSwitch> t);
    static bool checkKey(const engine::Component& c, const engine::Assets& assets, std::string& at,
                         std::string& what);

  private:
    void show();
};

} // namespace game
