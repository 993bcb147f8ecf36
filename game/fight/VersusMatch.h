// Two players on one device: the second player's buttons and the end of a versus fight. The
// versus fight scene is the fight scene with a second set of controls; the match controller
// reads the players' picks and lets the second player's stick steer the right-hand fighter
// (GameManager::versus). This component asks the match controller for the right-hand
// fighter's attack, special and block exactly as the first player's buttons ask for theirs,
// draws that fighter in another colour when both players picked the same one, and once the
// fight is decided shows which player won, with a rematch, a new choice of fighters and the
// way back to the main menu. Nothing of the fight is stored and nothing is reported.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Object;
class Text;
} // namespace engine

namespace game {

class GameManager;

class VersusMatch : public engine::Component {
  public:
    engine::Link<GameManager> manager;
    /// The end panel (hidden until the fight is decided) and the words on it.
    engine::Link<engine::Object> panel;
    engine::Link<engine::Text> winnerLabel;
    /// Shows the winner's portrait, as the fight's top bar shows it.
    engine::Link<engine::Image> winnerPortrait;
    /// What the panel says when the left-hand player won, and when the right-hand one did.
    std::vector<std::string> winnerTexts;
    /// The loading notice shown as the panel's buttons leave.
    engine::Link<engine::Object> loading;
    /// Where the panel's buttons lead: a new choice of fighters, the main menu.
    std::string fightersScene;
    std::string menuScene;
    /// The right-hand fighter's colour when both players picked the same fighter.
    engine::Color sameFighterTint{1.0f, 0.62f, 0.55f, 1.0f};

    void update() override;

    /// The second player's buttons.
    void SecondAttackBtn();
    void SecondSpecialBtn();
    void SecondBlockOn();
    void SecondBlockOff();
    /// The end panel's buttons: the same fight again, new fighters, the main menu. They act
    /// only once the panel shows.
    void RematchBtn();
    void FightersBtn();
    void MenuBtn();

    static void reflect(engine::TypeBuilder<VersusMatch> t);

  private:
    void dressSecondFighter();
    void showEnd();
    void leaveTo(const std::string& scene);

    bool dressed_ = false;
    bool shown_ = false;
};

} // namespace game
