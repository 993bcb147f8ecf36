#include "game/fight/HealthManager.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/fight/CharacterMovement.h"

namespace game {

engine::Link<CharacterMovement> HealthManager::Player;
engine::Link<CharacterMovement> HealthManager::Ai;

namespace {

engine::Image* imageOf(const engine::Link<engine::Object>& bar) {
    return bar ? bar->getComponent<engine::Image>() : nullptr;
}

/// One drain step: a bar only ever moves down, by at most 0.01 a frame, so a hit reads as a
/// short slide rather than a jump.
void drain(engine::Image* bar, float health) {
    if (bar && bar->fillAmount() > health) {
        bar->setFillAmount(bar->fillAmount() - 0.01f);
    }
}

/// The special bar shows the recharge while it runs and keeps its last value once it is done.
void follow(engine::Image* bar, float charge) {
    if (bar && charge < 1.0f) {
        bar->setFillAmount(charge);
    }
}

} // namespace

void HealthManager::start() {
    plyimage = imageOf(playerhlt);
    AiImage = imageOf(AiHlt);
    plSpecial = imageOf(specialPlayer);
    aiSpecial = imageOf(specialAi);
}

void HealthManager::update() {
    // Empty before the set-up has run, and while a link still points at a fighter of an
    // earlier visit that has gone with its scene.
    CharacterMovement* player = Player.get();
    CharacterMovement* ai = Ai.get();
    if (!player || !ai) {
        return;
    }
    drain(plyimage.get(), player->healthpercent());
    drain(AiImage.get(), ai->healthpercent());
    follow(plSpecial.get(), player->specialtimer());
    follow(aiSpecial.get(), ai->specialtimer());
}

void HealthManager::reflect(engine::TypeBuilder<HealthManager> t) {
    t.staticField("Player", &HealthManager::Player)
        .staticField("Ai", &HealthManager::Ai)
        .field("playerhlt", &HealthManager::playerhlt)
        .field("AiHlt", &HealthManager::AiHlt)
        .field("plyimage", &HealthManager::plyimage)
        .field("AiImage", &HealthManager::AiImage)
        .field("specialPlayer", &HealthManager::specialPlayer)
        .field("specialAi", &HealthManager::specialAi)
        .field("plSpecial", &HealthManager::plSpecial)
        .field("aiSpecial", &HealthManager::aiSpecial);
}

} // namespace game
