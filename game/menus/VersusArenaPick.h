// A versus fight's arena choice: pages through the arenas with two arrows while both players'
// fighters stand on the shown arena (the right-hand one in its other colour when both picked
// the same), then stores the arena under its own key and starts the versus fight. The same
// screen as the free fight's arena choice, with the versus picks and key.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace engine {
class Object;
class SpriteRenderer;
struct Sprite;
} // namespace engine

namespace game {

class VersusArenaPick : public engine::Component {
  public:
    /// Previews of the left-hand and the right-hand player's fighter by roster index; hidden
    /// in the scene.
    std::vector<engine::Link<engine::Object>> player;
    std::vector<engine::Link<engine::Object>> ai;
    engine::Link<engine::SpriteRenderer> backgroundImage;
    /// The arenas in the fight scene's order: a position here is the stored arena number.
    std::vector<const engine::Sprite*> backgrounds;
    engine::Link<engine::Object> loadingText;
    engine::Color sameFighterTint{1.0f, 0.62f, 0.55f, 1.0f};
    std::string fightScene;
    std::string backScene;

    void start() override;

    void leftbtn();
    void rightbtn();
    void playbtn();
    void backBtn();

    int shownBackground() const { return x_; }

    static void reflect(engine::TypeBuilder<VersusArenaPick> t);

  private:
    void showBackground();
    engine::Object* showPreview(std::vector<engine::Link<engine::Object>>& previews, int index);

    int x_ = 0;
};

} // namespace game
