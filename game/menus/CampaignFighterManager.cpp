/*
 * Lets the player pick a campaign fighter from the stored party's grid and hands the choice to the
 * campaign map through the store. The party is read first, because the picture lists and the
 * roster lookups both depend on it; the buttons and previews are dressed after that. A press
 * changes only the screen and pressedBtn. Nothing is stored until playBtn() turns the pressed
 * position into a roster index, writes it and loads the map.
 */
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

// A missing button, or one whose object has no Image, is skipped, so a gap in the grid does not
// keep the other buttons from getting their pictures.
void setButtonPicture(engine::Button* button, const engine::Sprite* picture) {
    if (!button) {
        return;
    }
    if (auto* image = button->object().getComponent<engine::Image>()) {
        image->sprite = picture;
    }
}

} // namespace

// Any value other than the exact democratic name selects the republican lists. The roster calls
// are given the stored string itself, not this answer.
bool CampaignFighterManager::democratic() const {
    return democraticOrRepublican == kDemocratic;
}

void CampaignFighterManager::start() {
    // Replaces whatever the field held, and has to come before democratic(), which compares it.
    democraticOrRepublican = prefs::get(engine().store(), keys::kParty);
    if (democratic()) {
        setupDemocraticButtons();
    } else {
        setupRepublicanButtons();
    }
}

void CampaignFighterManager::setupDemocraticButtons() {
    // The names cross over here: democraticFighters holds the scene objects and arrives as
    // `previews`, while democraticPreviews holds their pictures and arrives as `previewImages`.
    setupButtons(democraticImages, democraticFighters, democraticPreviews);
}

void CampaignFighterManager::setupRepublicanButtons() {
    setupButtons(republicanImages, republicanFighters, republicanPreviews);
}

void CampaignFighterManager::setupButtons(const std::vector<const engine::Sprite*>& images,
                                          const std::vector<engine::Link<engine::Object>>& previews,
                                          const std::vector<const engine::Sprite*>& previewImages) {
    // A party smaller than the grid leaves its last buttons out: the roster says how many
    // fighters it has, so a ten-button grid shows nine for a party of nine.
    const std::size_t fighters =
        Roster::of(engine().assets()).campaignList(democraticOrRepublican).size();
    for (std::size_t i = fighters; i < buttons.size(); ++i) {
        if (buttons[i]) {
            buttons[i]->object().setActive(false);
        }
    }
    // The smallest of the three bounds the loop, so neither list is read past its end and the
    // buttons hidden above get no picture: 10 buttons, 10 images and 9 fighters fill positions 0
    // to 8.
    const std::size_t count = std::min({buttons.size(), images.size(), fighters});
    for (std::size_t i = 0; i < count; ++i) {
        setButtonPicture(buttons[i].get(), images[i]);
    }
    for (std::size_t i = 0; i < std::min(previews.size(), previewImages.size()); ++i) {
        if (engine::Object* preview = previews[i].get()) {
            if (auto* image = preview->getComponent<engine::Image>()) {
                image->sprite = previewImages[i];
            }
        }
    }
    if (fighters > buttons.size()) {
        engine::logWarning("CampaignFighterManager: " + std::to_string(fighters) +
                           " fighters for party '" + democraticOrRepublican + "' but " +
                           std::to_string(buttons.size()) + " buttons; the rest are not offered");
    }
}

void CampaignFighterManager::onButtonClick(int x) {
    const auto& descriptions = democratic() ? democraticDescriptions : republicanDescriptions;
    auto& previews = democratic() ? democraticFighters : republicanFighters;
    // The party's lists bound the positions: a press past them (a button the party has no
    // fighter for) would read past the lists and store a fighter of the wrong party.
    if (x < 0 || x >= static_cast<int>(descriptions.size()) ||
        x >= static_cast<int>(previews.size()) ||
        !Roster::of(engine().assets()).campaignIndex(democraticOrRepublican, x)) {
        engine::logWarning("CampaignFighterManager: no fighter at button " + std::to_string(x) +
                           " for party '" + democraticOrRepublican + "'; press ignored");
        return;
    }
    // Needs the former position as well as the new one, so pressedBtn may change only after this
    // call; on the first press the former one is -1.
    showFighterPreview(previews, descriptions, charDesc.get(), pressedBtn, x);
    pressedBtn = x;
}

void CampaignFighterManager::playBtn() {
    if (pressedBtn == -1) {
        return;
    }
    // The same mapping that chose the shown lists, so the stored fighter is the one pressed.
    const auto rosterIndex =
        Roster::of(engine().assets()).campaignIndex(democraticOrRepublican, pressedBtn);
    if (!rosterIndex) {
        return;
    }
    engine::Store& store = engine().store();
    // Lives until the function returns, so the three writes and the scene load all happen while
    // the batch is open.
    const engine::Store::Batch batch(store);
    prefs::set(store, keys::kArcadeChosen, 1);
    // campaignUnderWay() on the map starts its own music only while this value is 0 and sound is
    // on.
    prefs::set(store, keys::kFirstCampaignScreen, 0);
    // The roster index, not the grid position: the map's data pick reads this number to decide
    // which fighter's portrait to keep.
    prefs::set(store, keys::kArcadeFighterChoose, *rosterIndex);
    engine().loadScene(scenes::kArcadeScene);
}

void CampaignFighterManager::backBtn() {
    engine().loadScene(scenes::kFirstScene);
}

void CampaignFighterManager::reflect(engine::TypeBuilder<CampaignFighterManager> t) {
    // The picture lists' names are repeated as strings in CampaignFighterManagerDataPick, so a
    // rename has to be made in both places.
    t.field("buttons", &CampaignFighterManager::buttons)
        .field("democraticImages", &CampaignFighterManager::democraticImages)
        .field("republicanImages", &CampaignFighterManager::republicanImages)
        .field("democraticDescriptions", &CampaignFighterManager::democraticDescriptions)
        .field("republicanDescriptions", &CampaignFighterManager::republicanDescriptions)
        .field("charDesc", &CampaignFighterManager::charDesc)
        .field("democraticOrRepublican", &CampaignFighterManager::democraticOrRepublican)
        .field("democraticFighters", &CampaignFighterManager::democraticFighters)
        .field("republicanFighters", &CampaignFighterManager::republicanFighters)
        .field("democraticPreviews", &CampaignFighterManager::democraticPreviews)
        .field("republicanPreviews", &CampaignFighterManager::republicanPreviews)
        .field("pressedBtn", &CampaignFighterManager::pressedBtn)
        .method("onButtonClick", &CampaignFighterManager::onButtonClick)
        .method("playBtn", &CampaignFighterManager::playBtn)
        .method("backBtn", &CampaignFighterManager::backBtn);
}

} // namespace game
