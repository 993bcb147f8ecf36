// The game's side of the game service: signs the player in when its scene starts, reports the
// campaign's achievements and posts campaign times, and opens the service's leaderboards and
// achievements views. No result of the service is ever read: every completion is ignored.
//
// The reporting operations are class-wide, so the campaign map calls them without holding a
// component. They reach the platform of the run in which a PlayServices component last
// started (through a small session object kept across scene loads), so one PlayServices in the
// main menu serves every later scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"
#include "game/services/GPGSIds.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Engine;
class GameServices;
class Object;
} // namespace engine

namespace game {

class PlayServices : public engine::Component {
  public:
    /// Initialises and activates the platform, then signs in.
    void start() override;

    /// Opens the platform's leaderboards view, if signed in.
    void showleaderboard();
    /// Opens the platform's achievements view, if signed in.
    void showAchievements();

    /// Posts `score` to the leaderboard `id`, if signed in; nothing is kept for later.
    static void putscore(const std::string& id, int score);
    /// `achievement_democrat_president` for exactly "Democratic", else the Republican one.
    static void unlockCampaignAchivement(const std::string& party);
    static void unlockHouseOfRepresentative();
    static void unlockSenate();
    static void unlockPresident();
    /// The achievement of a campaign won with `fighter` (a roster name); nothing for a fighter
    /// without an achievement place on the roster or a name that is not a fighter's exact name.
    static void unlockCharacterAchivement(const std::string& fighter);

    /// The engine whose platform the class-wide operations reach, or null before any
    /// PlayServices has started in a live engine.
    static engine::Engine* sessionEngine();

    static void reflect(engine::TypeBuilder<PlayServices> t);

  private:
    void signin();
    engine::GameServices* platform() const;
    /// Reports the achievement `constant` as complete (100 %), without a sign-in check.
    /// `name` names the constant in the log line of a report that cannot be made.
    static void reportAchievement(const std::string& name, GPGSIds::Member constant);
    /// The same for the id `idOf` picks from the run's identifiers; nothing when it picks none.
    static void reportAchievementOf(const std::string& name,
                                    const std::function<const std::string*(const GPGSIds&)>& idOf);

    /// Lives as long as the run's world and tells the class-wide operations which engine
    /// they report to; it goes (and so empties) with the engine.
    static engine::Link<engine::Object> session;
};

} // namespace game
