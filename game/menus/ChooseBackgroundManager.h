// The free fight's arena screen: pages through the arena backgrounds with two arrows while
// both chosen fighters stand on the shown arena, then starts the fight there.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"
#include "game/shell/PrefTable.h"

#include <vector>

namespace engine {
class Object;
class SpriteRenderer;
struct Sprite;
} // namespace engine

namespace game {

class ChooseBackgroundManager : public engine::Component {
  public:
    /// Previews of the player's fighter by roster index; hidden in the scene.
    std::vector<engine::Link<engine::Object>> player;
    /// Previews of the opponent by roster index; hidden in the scene.
    std::vector<engine::Link<engine::Object>> ai;
    /// Shows the arena selected now. The arena and the previews are drawn in the world, as in
    /// the fight, so the player's fighter can be mirrored to face the opponent.
    engine::Link<engine::SpriteRenderer> backgroundImage;
    /// The arenas in the fight scene's order: a position here is the stored arena number.
    std::vector<const engine::Sprite*> backgrounds;
    /// A loading notice, shown when the fight is started.
    engine::Link<engine::Object> loadingText;

    void start() override;

    /// Shows the previous arena, wrapping from the first to the last.
    void leftbtn();
    /// Shows the next arena, wrapping from the last to the first.
    void rightbtn();
    /// Starts the fight in the arena shown.
    void playbtn();
    /// Back to the opponent screen.
    void backBtn();

    /// Position in `backgrounds` of the arena shown.
    int shownBackground() const { return x; }

    static void reflect(engine::TypeBuilder<ChooseBackgroundManager> t);

  private:
    void startFight();
    void showBackground();
    /// Shows the preview at a stored roster index; logs and shows none when out of the list.
    void showPreview(std::vector<engine::Link<engine::Object>>& previews, IntKey key,
                     const char* role);

    int x = 0;
};

} // namespace game
