// The settings screen: the sound and vibration switches. Each switch is a button whose picture
// shows the state, stored as "ON" or "OFF"; every part that plays sound or vibrates reads the
// stored value itself (the menu and intro music every frame). The screen also runs the
// language check.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"
#include "game/shell/PrefTable.h"

#include <string>
#include <vector>

namespace engine {
class Image;
struct Sprite;
} // namespace engine

namespace game {

class SettingsManager : public engine::Component {
  public:
    /// Entry 0: a switch that is on; entry 1: a switch that is off. Both switches use them.
    std::vector<const engine::Sprite*> sprites;
    engine::Link<engine::Image> volumebtn;  ///< the sound switch
    engine::Link<engine::Image> vibratebtn; ///< the vibration switch

    /// Shows both switches' states and logs the language selector.
    void start() override;

    void VolumeBTN();
    void VibrateBTN();
    void MenuBtn();
    /// Store a switch that nothing in the game reads yet.
    void lockZorbatun();
    void unlockZorbatun();

    static void reflect(engine::TypeBuilder<SettingsManager> t);

  private:
    /// Puts the picture of the stored state on a switch; a value that is neither "ON" nor
    /// "OFF" leaves the scene's picture.
    void showState(TextKey key, engine::Image* button);
    /// Flips one switch; a value that is neither "ON" nor "OFF" is left alone, logged.
    void toggle(TextKey key, engine::Image* button);
    void showPicture(engine::Image* button, std::size_t entry);
};

} // namespace game
