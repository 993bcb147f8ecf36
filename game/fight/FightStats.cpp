/*
 * Tallies blows, blocks and specials during a fight and writes them to the end panel once. Hits
 * arrive through onHit after start has registered the listener, while specials are found by
 * polling the player's fighter in update. When the match sets completefight, update latches shown_
 * and calls show, which adds the campaign extras in that mode. The latch also freezes the
 * counters, so the panel and the accessors agree.
 */
#include "game/fight/FightStats.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/fight/CharacterMovement.h"
#include "game/fight/GameManager.h"
#include "game/fight/HealthManager.h"
#include "game/fight/HitEvents.h"
#include "game/fight/MatchChoice.h"
#include "game/shell/CampaignTotal.h"
#include "game/shell/GameUtils.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/Roster.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Empty links are skipped and an empty list writes nothing, so a scene may leave out a figure.
void setAll(const std::vector<engine::Link<engine::Text>>& labels, const std::string& text) {
    for (const auto& link : labels) {
        if (engine::Text* label = link.get()) {
            label->text = text;
        }
    }
}

} // namespace

void FightStats::start() {
    HitEvents::listen(*this, *this);
}

void FightStats::onHit(const HitEvent& hit) {
    // The panel shows what the fight had come to; hits after it change nothing on it.
    if (shown_ || !manager) {
        return;
    }
    CharacterMovement* player = HealthManager::Player.get();
    CharacterMovement* ai = HealthManager::Ai.get();
    // hit.fighter is the one struck, so the computer's fighter here means a blow by the player.
    // The trailing null test stops a missing fighter from matching an empty link.
    if (hit.landed() && hit.damage > 0.0f && hit.fighter == ai && ai) {
        ++landed_;
    } else if (hit.blocked && hit.fighter == player && player) {
        ++blocked_;
    }
}

void FightStats::watchSpecials() {
    if (CharacterMovement* player = HealthManager::Player.get()) {
        // Counts the fall from ready to not ready: frames reading false, true, true, false add one
        // special, on the last.
        if (specialWasReady_ && !player->specialready) {
            ++specials_;
        }
        specialWasReady_ = player->specialready;
    }
}

void FightStats::update() {
    GameManager* match = manager.get();
    if (!match) {
        return;
    }
    if (shown_) {
        return;
    }
    // Runs before the completefight test, so a special spent by the final frame still reaches the
    // panel.
    watchSpecials();
    if (match->completefight) {
        shown_ = true;
        show();
    }
}

void FightStats::show() {
    GameManager& match = *manager.get();
    setAll(timeLabels, GameManager::clockText(match.t));
    setAll(landedLabels, std::to_string(landed_));
    setAll(blockedLabels, std::to_string(blocked_));
    setAll(specialLabels, std::to_string(specials_));
    const CharacterMovement* player = HealthManager::Player.get();
    // Rounds up, so 0.4 left shows as 1, and clamps a knocked-out fighter's negative health to 0.
    const int health = player ? static_cast<int>(std::max(0.0f, std::ceil(player->health))) : 0;
    setAll(healthLabels, std::to_string(health) + healthUnit);
    // Practice and versus fights put their own mode in this copy, so they skip the campaign part.
    if (match.ArcadeOrNormal == keys::kArcade) {
        showCampaign(GameManager::winner == "player");
    }
    if (soundSetting(engine().store()) == keys::kOn) {
        GameUtils::playSoundBackGround(ambience, object().getComponent<engine::AudioSource>());
    }
}

void FightStats::showCampaign(bool won) {
    const engine::Store& store = engine().store();
    if (engine::Text* label = totalLabel.get()) {
        // decideEnd stores this fight's time before it sets completefight, so the store is already
        // up to date here.
        label->text = CampaignTotal::text(CampaignTotal::wonSeconds(store));
    }
    if (engine::Text* label = nextCaption.get()) {
        label->text = won ? nextText : rematchText;
    }
    const std::string fightKey = prefs::get(store, keys::kFightNumber);
    const std::string party = prefs::get(store, keys::kParty);
    // Every fight of the ladder has an opponent: none means the stored key is no fight's.
    const bool onLadder = MatchChoice::campaignOpponent(fightKey, party, false) >= 0;
    const int opponent = MatchChoice::campaignOpponent(fightKey, party, won);
    const RosterEntry* entry = Roster::of(engine().assets()).byIndex(opponent);
    engine::Image* portrait = nextPortrait.get();
    GameManager& match = *manager.get();
    if (portrait) {
        // A negative index turns into a huge std::size_t and fails the bounds test, so it never
        // reaches the list.
        const bool known = entry && static_cast<std::size_t>(opponent) < match.sprites.size();
        portrait->object().setActive(known);
        if (known) {
            portrait->sprite = match.sprites[static_cast<std::size_t>(opponent)];
        }
    }
    if (engine::Text* name = nextName.get()) {
        // With no entry, a valid fight key means the ladder is finished; an unknown key leaves the
        // name blank.
        name->text = entry ? entry->name : (onLadder ? completeText : "");
    }
}

void FightStats::reflect(engine::TypeBuilder<FightStats> t) {
    t.field("manager", &FightStats::manager)
        .field("timeLabels", &FightStats::timeLabels)
        .field("landedLabels", &FightStats::landedLabels)
        .field("blockedLabels", &FightStats::blockedLabels)
        .field("specialLabels", &FightStats::specialLabels)
        .field("healthLabels", &FightStats::healthLabels)
        .field("healthUnit", &FightStats::healthUnit)
        .field("totalLabel", &FightStats::totalLabel)
        .field("nextPortrait", &FightStats::nextPortrait)
        .field("nextName", &FightStats::nextName)
        .field("nextCaption", &FightStats::nextCaption)
        .field("nextText", &FightStats::nextText)
        .field("rematchText", &FightStats::rematchText)
        .field("completeText", &FightStats::completeText)
        .field("ambience", &FightStats::ambience);
}

} // namespace game
