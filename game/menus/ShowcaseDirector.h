// The showcase screen: every roster fighter standing in its idle animation, a few at a time,
// over the arenas in turn. It is a looking glass for the art and the rig, not part of a match:
// the fighters it copies are left without a side, so their controllers stay inert.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Object;
class SpriteRenderer;
class Text;
struct Sprite;
} // namespace engine

namespace game {

class ShowcaseDirector : public engine::Component {
  public:
    /// The fighter templates, in roster order.
    std::vector<engine::Link<engine::Object>> fighters;
    /// The arena pictures shown behind the fighters, one page after another.
    std::vector<const engine::Sprite*> arenas;
    /// How long a page stays up.
    float secondsPerPage = 3.0f;
    /// The picture that shows the arena.
    engine::Link<engine::SpriteRenderer> background;
    /// Where the fighters of a page stand; a copy takes its spot's position and scale, so a
    /// spot scaled (-1, 1, 1) shows its fighter facing right.
    std::vector<engine::Link<engine::Object>> spots;
    /// Optional portrait images and name labels, one per spot.
    std::vector<engine::Link<engine::Image>> portraits;
    std::vector<engine::Link<engine::Text>> names;
    /// Optional: the special-attack button's icon, showing the special of the page's first
    /// fighter.
    engine::Link<engine::Image> specialIcon;

    void start() override;
    void update() override;

    /// Number of pages needed to show every fighter.
    int pageCount() const;
    /// The page on screen now and the arena behind it.
    int page() const { return page_; }
    int arenaIndex() const { return arena_; }
    /// The fighters on screen now.
    const std::vector<engine::Link<engine::Object>>& shown() const { return shown_; }

    /// Moves on to the next page now (also reachable by name, from a button or a script).
    void nextPage();

    static void reflect(engine::TypeBuilder<ShowcaseDirector> t);

  private:
    void showPage(int page);

    int page_ = 0;
    int arena_ = 0;
    float clock_ = 0.0f;
    std::vector<engine::Link<engine::Object>> shown_;
};

} // namespace game
