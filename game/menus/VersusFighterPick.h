// A versus fight's fighter choice, one screen per player: the player presses a fighter button
// to see that fighter's preview and card, then NEXT stores the pick under the player's own key
// and opens the next screen. The second player may pick the first player's fighter: that one
// then fights in another colour, and the screen shows it so (its preview tinted, a note).
// Nothing else is stored.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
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

class VersusFighterPick : public engine::Component {
  public:
    /// 1: the left-hand player picks; 2: the right-hand one.
    int which = 1;
    /// One description card per roster index, and where the pressed one shows.
    std::vector<const engine::Sprite*> fighterDesc;
    engine::Link<engine::Image> choosefigherimage;
    engine::Link<engine::Button> nextBtn;
    /// Shown while the second player has the first player's fighter pressed.
    engine::Link<engine::Object> sameFighterNote;
    engine::Color sameFighterTint{1.0f, 0.62f, 0.55f, 1.0f};
    std::string nextScene;
    std::string backScene;

    void start() override;
    void update() override;

    void ActivateFighter(int x);
    void PlayBtn();
    void backBtn();

    int pressedFighter() const { return x_; }

    static void reflect(engine::TypeBuilder<VersusFighterPick> t);

  private:
    /// The previews: the children of this component's object, entry i for roster index i.
    std::vector<engine::Link<engine::Object>> previews_;
    int x_ = -1;
    /// The first player's pick, on the second player's screen; -1 on the first's.
    int taken_ = -1;
};

} // namespace game
