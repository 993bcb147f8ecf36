// The results of a fight on its end panel: the fight's time, the blows the player landed and
// blocked, the specials used and the health left; in a campaign also the new running total of
// won times and the next opponent's portrait, or after a loss the same opponent as a rematch. While
// the panel shows, an ambience loop plays under the result sound (not with the sound off).
//
// It counts by listening, never by taking part: a landed blow is a hit on the opponent that
// the fight announces, a blocked one a hit the player's block held (HitEvents), a special a
// charged special being spent. So the fight itself is the same with or without it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"
#include "game/fight/HitEvent.h"

#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Image;
class Object;
class Text;
struct AudioClip;
} // namespace engine

namespace game {

class GameManager;

class FightStats : public engine::Component, public HitListener {
  public:
    engine::Link<GameManager> manager;
    /// The figures, one label per end panel for each.
    std::vector<engine::Link<engine::Text>> timeLabels;
    std::vector<engine::Link<engine::Text>> landedLabels;
    std::vector<engine::Link<engine::Text>> blockedLabels;
    std::vector<engine::Link<engine::Text>> specialLabels;
    std::vector<engine::Link<engine::Text>> healthLabels;
    /// Written after the health left: its unit.
    std::string healthUnit;
    /// The campaign panel's extras: the total (in the campaign map's form), and who is fought
    /// next under a caption that says whether it is the next fight or a rematch.
    engine::Link<engine::Text> totalLabel;
    engine::Link<engine::Image> nextPortrait;
    engine::Link<engine::Text> nextName;
    engine::Link<engine::Text> nextCaption;
    std::string nextText = "NEXT";
    std::string rematchText = "REMATCH";
    /// Shown instead of a name after the ninth win.
    std::string completeText = "Campaign complete";
    /// The loop under the end panel, on this object's audio player.
    const engine::AudioClip* ambience = nullptr;

    void start() override;
    void update() override;
    void onHit(const HitEvent& hit) override;

    int landed() const { return landed_; }
    int blocked() const { return blocked_; }
    int specials() const { return specials_; }

    static void reflect(engine::TypeBuilder<FightStats> t);

  private:
    void watchSpecials();
    void show();
    void showCampaign(bool won);

    bool specialWasReady_ = false;
    int landed_ = 0;
    int blocked_ = 0;
    int specials_ = 0;
    bool shown_ = false;
};

} // namespace game
