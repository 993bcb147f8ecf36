// The free fight's first screen: the player presses a fighter button to see that fighter's
// preview figure and description card, then plays on to the opponent screen. The play button
// stays greyed until a fighter has been pressed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Object;
struct Sprite;
} // namespace engine

namespace game {

class ChooseCharacter : public engine::Component {
  public:
    /// One description card per roster index.
    std::vector<const engine::Sprite*> fighterDesc;
    /// Where the pressed fighter's description card is shown.
    engine::Link<engine::Image> choosefigherimage;
    /// The play button.
    engine::Link<engine::Button> nextBtn;

    void start() override;
    void update() override;

    /// A fighter button was pressed; `x` is its roster index.
    void ActivateFighter(int x);
    /// Stores the pressed fighter and opens the opponent screen.
    void PlayBtn();
    /// Back to the main menu.
    void backBtn();

    /// Roster index of the fighter last pressed; -1 when none.
    int pressedFighter() const { return x; }

    static void reflect(engine::TypeBuilder<ChooseCharacter> t);

  private:
    /// The previews: the children of this component's object, entry i for roster index i.
    std::vector<engine::Link<engine::Object>> objects;
    int x = -1;
    std::string arcadeornormal;
};

} // namespace game
