// The free fight's second screen: like the fighter screen, but for the opponent. The player's
// own fighter carries a taken marker and presses on it are ignored, so a fighter never meets
// itself.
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

class ChooseOponent : public engine::Component {
  public:
    /// One description card per roster index.
    std::vector<const engine::Sprite*> fighterDesc;
    /// Where the pressed fighter's description card is shown.
    engine::Link<engine::Image> choosefigherimage;
    /// The play button.
    engine::Link<engine::Button> nextBtn;
    /// The fighter buttons by roster index; the first child of each is its taken marker.
    std::vector<engine::Link<engine::Object>> buttons;

    void start() override;
    void update() override;

    /// A fighter button was pressed; `x` is its roster index. The player's own is ignored.
    void ActivateFighter(int x);
    /// Stores the pressed opponent and opens the arena screen.
    void PlayBtn();
    /// Back to the fighter screen.
    void backBtn();

    /// Roster index of the opponent last pressed; -1 when none.
    int pressedFighter() const { return x; }
    /// Roster index of the player's own fighter, which cannot be chosen.
    int takenFighter() const { return m; }

    static void reflect(engine::TypeBuilder<ChooseOponent> t);

  private:
    std::vector<engine::Link<engine::Object>> objects;
    int x = -1;
    int m = 0;
    std::string arcadeOrNormal;
};

} // namespace game
