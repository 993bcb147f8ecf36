#include "game/menus/CampaignFighterManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menus/FighterPreview.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/Roster.h"
#include "game/shell/SceneNames.h"

#include <algorithm>

namespace game {
namespace {

void setButtonPicture(engine::Button* button, const engine::Sprite* picture) {
    if (!button) {
        return;
    }
    if (auto* image = button->object().getComponent<engine::Image>()) {
        image->sprite = picture;
    }
}

} // namespace

bool CampaignFighterManager::democratic() const {
    return democraticOrRepublican == kDemocratic;
}

void CampaignFighterManager::start() {
    democraticOrRepublican = engine().store().getString(keys::kParty);
    if (democratic()) {
        setupDemocraticButtons();
    } else {
        setupRepublicanButtons();
    }
}

void CampaignFighterManager::setupDemocraticButtons() {
    const std::size_t count = std::min(buttons.size(), democraticImages.size());
    for (std::size_t i = 0; i < count; ++i) {
        setButtonPicture(buttons[i].get(), democraticImages[i]);
    }
}

void CampaignFighterManager::setupRepublicanButtons() {
    // The party has nine fighters: the tenth button goes.
    if (buttons.size() > 9 && buttons[9]) {
        buttons[9]->object().setActive(false);
    }
    const std::size_t count =
        std::min(buttons.empty() ? 0 : buttons.size() - 1, republicanImages.size());
    for (std::size_t i = 0; i < count; ++i) {
        setButtonPicture(buttons[i].get(), republicanImages[i]);
    }
}

void CampaignFighterManager::onButtonClick(int x) {
    const auto& descriptions = democratic() ? democraticDescriptions : republicanDescriptions;
    auto& previews = democratic() ? democraticFighters : republicanFighters;
    // The party's lists bound the positions: a press past them (the hidden tenth button of
    // the nine-fighter party) would read past the lists and store a fighter of the wrong party.
    if (x < 0 || x >= static_cast<int>(descriptions.size()) ||
        x >= static_cast<int>(previews.size()) ||
        !Roster::campaignIndex(democraticOrRepublican, x)) {
        engine::logWarning("CampaignFighterManager: no fighter at button " + std::to_string(x) +
                           " for party '" + democraticOrRepublican + "'; press ignored");
        return;
    }
    showFighterPreview(previews, descriptions, charDesc.get(), pressedBtn, x);
    pressedBtn = x;
}

void CampaignFighterManager::playBtn() {
    if (pressedBtn == -1) {
        return;
    }
    // The same mapping that chose the shown lists, so the stored fighter is the one pressed.
    const auto rosterIndex = Roster::campaignIndex(democraticOrRepublican, pressedBtn);
    if (!rosterIndex) {
        return;
    }
    engine::Store& store = engine().store();
    const engine::Store::Batch batch(store);
    store.setInt(keys::kArcadeChosen, 1);
    store.setInt(keys::kFirstCampaignScreen, 0);
    store.setInt(keys::kArcadeFighterChoose, *rosterIndex);
    engine().loadScene(scenes::kArcadeScene);
}

void CampaignFighterManager::backBtn() {
    engine().loadScene(scenes::kFirstScene);
}

void CampaignFighterManager::reflect(engine::TypeBuilder<CampaignFighterManager> t) {
    t.field("buttons", &CampaignFighterManager::buttons)
        .field("democraticImages", &CampaignFighterManager::democraticImages)
        .field("republicanImages", &CampaignFighterManager::republicanImages)
        .field("democraticDescriptions", &CampaignFighterManager::democraticDescriptions)
        .field("republicanDescriptions", &CampaignFighterManager::republicanDescriptions)
        .field("charDesc", &CampaignFighterManager::charDesc)
        .field("democraticOrRepublican", &CampaignFighterManager::democraticOrRepublican)
        .field("democraticFighters", &CampaignFighterManager::democraticFighters)
        .field("republicanFighters", &CampaignFighterManager::republicanFighters)
        .field("pressedBtn", &CampaignFighterManager::pressedBtn)
        .method("onButtonClick", &CampaignFighterManager::onButtonClick)
        .method("playBtn", &CampaignFighterManager::playBtn)
        .method("backBtn", &CampaignFighterManager::backBtn);
}

} // namespace game
