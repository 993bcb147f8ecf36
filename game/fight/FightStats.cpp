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
#include "game/fight/MatchChoice.h"
#include "game/shell/CampaignTotal.h"
#include "game/shell/GameUtils.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/Roster.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

void setAll(const std::vector<engine::Link<engine::Text>>& labels, const std::string& text) {
    for (const auto& link : labels) {
        if (engine::Text* label = link.get()) {
            label->text = text;
        }
    }
}

} // namespace

void FightStats::countBlocks() {
    CharacterMovement* player = HealthManager::Player.get();
    CharacterMovement* ai = HealthManager::Ai.get();
    if (!player || !ai) {
        return;
    }
    // Sparks already counted; a removed one drops out of the list by itself.
    sparksSeen_.erase(std::remove_if(sparksSeen_.begin(), sparksSeen_.end(),
                                     [](const engine::Link<engine::Object>& l) { return !l; }),
                      sparksSeen_.end());
    for (engine::Object* o : world().allObjects()) {
        if (o->name() != blockSpark ||
            std::any_of(sparksSeen_.begin(), sparksSeen_.end(),
                        [o](const engine::Link<engine::Object>& l) { return l.get() == o; })) {
            continue;
        }
        sparksSeen_.emplace_back(o);
        // The spark stands where the blow met the block: the blocker is the one holding the
        // block, the nearer one when both do.
        const float toPlayer = std::fabs(o->worldPosition().x - player->object().worldPosition().x);
        const float toAi = std::fabs(o->worldPosition().x - ai->object().worldPosition().x);
        if (player->block && (!ai->block || toPlayer <= toAi)) {
            ++blocked_;
        }
    }
}

void FightStats::watch() {
    CharacterMovement* player = HealthManager::Player.get();
    CharacterMovement* ai = HealthManager::Ai.get();
    if (ai) {
        if (aiKnown_ && ai->health < aiHealth_) {
            ++landed_;
        }
        aiHealth_ = ai->health;
        aiKnown_ = true;
    }
    if (player) {
        if (specialWasReady_ && !player->specialready) {
            ++specials_;
        }
        specialWasReady_ = player->specialready;
    }
    countBlocks();
}

void FightStats::update() {
    GameManager* match = manager.get();
    if (!match) {
        return;
    }
    if (shown_) {
        return;
    }
    // The knock-out and the panel can come in one frame (with the sound off), so the frame
    // that shows the panel still counts its blow.
    watch();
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
    const int health = player ? static_cast<int>(std::max(0.0f, std::ceil(player->health))) : 0;
    setAll(healthLabels, std::to_string(health) + healthUnit);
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
        const bool known = entry && static_cast<std::size_t>(opponent) < match.sprites.size();
        portrait->object().setActive(known);
        if (known) {
            portrait->sprite = match.sprites[static_cast<std::size_t>(opponent)];
        }
    }
    if (engine::Text* name = nextName.get()) {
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
        .field("blockSpark", &FightStats::blockSpark)
        .field("ambience", &FightStats::ambience);
}

} // namespace game
