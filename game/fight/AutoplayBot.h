// The autoplay bot: plays the player's side of a fight through the very controls a player
// uses, for the demo mode (`--autoplay`) and the fight soak. It drags the joystick and taps or
// holds the on-screen buttons with pointers of its own, found on the screen through the
// engine's screen locator, so every press takes the route of a touch and meets the same
// refusals (no attack while walking, the special button greyed while it recharges).
//
// It decides as the computer opponent does, mirrored: the same gap bands, the same two decision
// clocks and the same dice tables (FightTactics), walking right where the computer walks
// left. It looks only at what is on the screen: where the two fighters stand, the fill of its
// own health bar, whether the special button is lit, and the class-wide flags that pace the
// fight (begun, paused, over). It never touches a fighter's controller.
//
// A bot in the scene does nothing unless it is switched on: for every bot at once by the
// class-wide `enabled` (the command line's --autoplay), or for one bot by its `playing` field.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "game/fight/FightTactics.h"
#include "game/fight/ScreenFinger.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Image;
class Object;
} // namespace engine

namespace game {

class GameManager;

class AutoplayBot : public engine::Component {
  public:
    // --- Switches -----------------------------------------------------------------------

    /// Every bot plays (set from the command line's --autoplay). Class-wide, so it holds for
    /// each fight scene loaded after it was set.
    static bool enabled;
    /// After the fight, tap retry on the end panel once it has shown for `retryDelay`, so a
    /// demo goes on fight after fight. Off in the soak, which counts one fight per load.
    static bool keepPlaying;
    /// This bot plays even without `enabled` (scene data, tests).
    bool playing = false;

    // --- What it sees and presses (scene data) --------------------------------------------

    engine::Link<GameManager> manager;         ///< tells which fighter is the player's
    engine::Link<engine::Object> joystick;     ///< the joystick's background
    engine::Link<engine::Object> attackButton; ///< attack (punch or kick)
    engine::Link<engine::Object> specialButton;
    engine::Link<engine::Object> blockButton;               ///< held to block
    engine::Link<engine::Image> healthBar;                  ///< the player's health bar fill
    std::vector<engine::Link<engine::Object>> retryButtons; ///< on the end panels
    std::vector<engine::Link<engine::Object>> tutorialScreens;
    /// The child of a fighter that gaps are measured from (the point the fight itself
    /// measures from); a fighter without it is measured from its own position.
    std::string referencePoint = "PositionCheck";
    float retryDelay = 3.0f;          ///< seconds the end panel shows before retry is tapped
    float tutorialTapInterval = 1.0f; ///< seconds between taps on a tutorial screen

    // --- Decision state, as the computer keeps its own ----------------------------------------

    float rangedClock = FightTactics::kRangedPeriod; ///< starts full: decide at once
    float closeRangeClock = FightTactics::kCloseRangePeriod;
    int decisionsSinceClosingIn = 0;

    /// The die: a whole number in [min, max). Empty uses the engine's generator; tests put
    /// their own rolls here.
    std::function<int(int, int)> roll;

    /// Pointer ids of the bot's fingers: far above the mouse's 0, the fingers' small numbers
    /// and an automation script's count, and below the keyboard controls' ids.
    static constexpr int kStickPointer = 1 << 19;
    static constexpr int kBlockPointer = kStickPointer + 1;
    static constexpr int kTapPointer = kStickPointer + 2;
    static constexpr int kSpecialPointer = kStickPointer + 3;

    /// Whether this bot plays.
    bool active() const { return enabled || playing; }

    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onDestroy() override;

    static void reflect(engine::TypeBuilder<AutoplayBot> t);

  private:
    /// A press that waits for the player's fighter to stand still, since the attack and the
    /// block refuse a fighter that moves.
    enum class Pending { None, Attack, Block };

    void lookAtMotion();
    void playFight(engine::Object& mine, engine::Object& theirs);
    void rangedStep();
    void closeRangeStep();
    void apply(TacticMove move);
    void firePending();
    void afterTheFight();
    void tapTutorial();

    void holdStickRight();
    void releaseStick();
    void releaseBlock();
    void releaseAll();

    float gapX(const engine::Object& fighter) const;
    bool locate(const engine::Object* control, engine::Vec2& centre, engine::Vec2& half) const;
    bool specialLit() const;
    float ownHealth() const;
    TacticView view(int level) const;
    int rollDie();

    ScreenFinger stick_{kStickPointer};
    ScreenFinger block_{kBlockPointer};
    ScreenFinger tap_{kTapPointer};
    ScreenFinger special_{kSpecialPointer};
    Pending pending_ = Pending::None;
    int stepsSinceLook_ = 0;
    bool lookedOnce_ = false;
    float lastX_ = 0.0f;
    bool standing_ = false;
    float endPanelShown_ = 0.0f;
    bool retried_ = false;
    float sinceTutorialTap_ = 0.0f;
};

} // namespace game
