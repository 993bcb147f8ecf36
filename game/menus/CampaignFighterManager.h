// The screen on which a new campaign begins: the fighters of the stored party as a grid of
// buttons, the description and preview of the one last pressed, and play, which stores the
// campaign fighter and opens the campaign map.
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

class CampaignFighterManager : public engine::Component {
  public:
    /// The fighter buttons, positions 0 to 9.
    std::vector<engine::Link<engine::Button>> buttons;
    /// Button pictures per position: ten for "Democratic", nine for "Republican".
    std::vector<const engine::Sprite*> democraticImages;
    std::vector<const engine::Sprite*> republicanImages;
    /// Description cards per position.
    std::vector<const engine::Sprite*> democraticDescriptions;
    std::vector<const engine::Sprite*> republicanDescriptions;
    /// Shows the description of the fighter last pressed.
    engine::Link<engine::Image> charDesc;
    /// Previews per position; hidden in the scene.
    std::vector<engine::Link<engine::Object>> democraticFighters;
    std::vector<engine::Link<engine::Object>> republicanFighters;
    /// The previews' pictures per position, put on the stored party's previews at the start
    /// (the scene's previews and buttons hold none, so the other party's are never fetched).
    std::vector<const engine::Sprite*> democraticPreviews;
    std::vector<const engine::Sprite*> republicanPreviews;

    void start() override;

    /// A fighter button was pressed; `x` is its position.
    void onButtonClick(int x);
    /// Stores the chosen fighter and opens the campaign map.
    void playBtn();
    /// Back to the main menu.
    void backBtn();

    /// Position of the fighter button last pressed; -1 when none.
    int pressedButton() const { return pressedBtn; }

    static void reflect(engine::TypeBuilder<CampaignFighterManager> t);

  private:
    void setupDemocraticButtons();
    void setupRepublicanButtons();
    /// Puts the party's pictures on the buttons and its previews, and hides the buttons past
    /// its fighters.
    void setupButtons(const std::vector<const engine::Sprite*>& images,
                      const std::vector<engine::Link<engine::Object>>& previews,
                      const std::vector<const engine::Sprite*>& previewImages);
    bool democratic() const;

    std::string democraticOrRepublican;
    int pressedBtn = -1;
};

} // namespace game
