// The map's set-up when the scene starts, the reset and menu controls, and the registration.
// The progress scan and play are in ArcadeManagerProgress.cpp, the campaign check and the
// campaign screens in ArcadeManagerCampaignCheck.cpp.
#include "game/menus/ArcadeManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/CampaignLadder.h"
#include "game/shell/CampaignTotal.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/Roster.h"
#include "game/shell/SceneNames.h"

namespace game {

void ArcadeManager::awake() {
    if (loadingText) {
        loadingText->setActive(false);
    }
}

// The order matters: the party is read first because the party picture and the ladder depend on
// it, and the campaign check comes last because it takes the fighter's name from the portrait set
// here.
void ArcadeManager::start() {
    engine::Store& store = engine().store();
    const int fighter = prefs::get(store, keys::kArcadeFighterChoose);
    party = prefs::get(store, keys::kParty);
    if (presidential) {
        presidential->sprite =
            pictureAt(presidentialImages, democratic() ? 0 : 1, "presidentialImages");
    }
    BtnImageSetupUS(party);
    if (FighterChosen) {
        // The stored number is checked at both ends before it indexes the list: with 19 portraits,
        // 0 to 18 pass, while -1 and 19 fall through to the warning.
        if (fighter >= 0 && fighter < static_cast<int>(sprites.size())) {
            FighterChosen->sprite = sprites[fighter];
        } else {
            // Showing someone else's portrait would also earn someone else's achievement:
            // show none, so the campaign check finds no fighter name.
            engine::logWarning("ArcadeManager: no portrait for stored fighter " +
                               std::to_string(fighter) + "; none shown");
            FighterChosen->sprite = nullptr;
            FighterChosen->object().setActive(false);
        }
    }
    // The progress scan returns the time of the fights won, which is what the label shows;
    // TotalTime, by contrast, adds up all nine stored times.
    const float won = improvedButtonEnableOrDisable();
    if (totaltime) {
        totaltime->text = CampaignTotal::text(won);
    }
    CheckCampaignProgress();
}

// Each ladder entry is a roster index, and sprites is in roster order, so entry i picks the
// portrait for the button of fight i + 1.
void ArcadeManager::BtnImageSetupUS(const std::string& forParty) {
    const int* ladder = nullptr;
    if (forParty == kDemocratic) {
        ladder = CampaignLadder::kDemocraticOpponents;
    } else if (forParty == kRepublican) {
        ladder = CampaignLadder::kRepublicanOpponents;
    } else {
        return; // any other party keeps the scene's own pictures
    }
    for (std::size_t i = 0; i < CampaignLadder::kFights; ++i) {
        // A button list shorter than the ladder gives null here, so it is logged like a button
        // without a picture instead of being read past its end.
        engine::Button* button = i < buttons.size() ? buttons[i].get() : nullptr;
        auto* image = button ? button->object().getComponent<engine::Image>() : nullptr;
        if (!image) {
            engine::logWarning("ArcadeManager: no ladder button with a picture at position " +
                               std::to_string(i));
            // One bad position is skipped and the remaining fights still get their pictures.
            continue;
        }
        image->sprite = pictureAt(sprites, static_cast<std::size_t>(ladder[i]), "sprites");
    }
}

void ArcadeManager::ResetBtn() {
    if (resetPanel && !resetPanel->activeSelf()) {
        resetPanel->setActive(true);
    }
}

void ArcadeManager::ResetNo() {
    if (resetPanel) {
        resetPanel->setActive(false);
    }
}

// Puts the stored campaign back to its beginning and leaves for the main menu. The batch is a
// local that lives until the function returns, so every write below falls inside it.
void ArcadeManager::ResetYES() {
    engine::Store& store = engine().store();
    // All or nothing: a half-reset campaign (fight one lost, the rest still won) is no state
    // the map can be in.
    const engine::Store::Batch batch(store);
    // Only keys already stored are zeroed, so a fight that was never recorded does not gain an
    // entry.
    for (const FloatKey& key : keys::kFightKeys) {
        if (prefs::has(store, key)) {
            prefs::set(store, key, 0.0f); // a missing key stays missing
        }
    }
    prefs::set(store, keys::kArcadeChosen, 0);
    // Takes back the 1 that PanelMenuBtn stores, so a campaign won again is not taken as already
    // acknowledged.
    prefs::set(store, keys::kCampaignComplete, 0);
    prefs::set(store, keys::kArcadeOrNormal, keys::kArcade);
    prefs::set(store, keys::kFirstCampaignScreen, 0);
    // Clears the marks of the campaign screens, which would otherwise stay dismissed in the new
    // campaign.
    for (const IntKey& key : keys::kScreenKeys) {
        prefs::set(store, key, 0);
    }
    engine().loadScene(scenes::kFirstScene);
}

void ArcadeManager::MenuBtn() {
    engine().loadScene(scenes::kFirstScene);
}

// Unlike MenuBtn, this stores the acknowledgement before leaving; it stays 1 until ResetYES clears
// it.
void ArcadeManager::PanelMenuBtn() {
    prefs::set(engine().store(), keys::kCampaignComplete, 1);
    engine().loadScene(scenes::kFirstScene);
}

// The match is exact, so an empty or unknown party counts as the other side and gets entry 1 of
// the party pictures. BtnImageSetupUS is stricter and leaves the ladder alone for a party it does
// not know.
bool ArcadeManager::democratic() const {
    return party == kDemocratic;
}

// Any reading other than On counts as sound off.
bool ArcadeManager::soundOn() const {
    return readSwitch(engine().store(), keys::kSound) == Switch::On;
}

// Looked up on the map's own object at each call, not kept in a field.
engine::AudioSource* ArcadeManager::audio() const {
    return object().getComponent<engine::AudioSource>();
}

const engine::Sprite* ArcadeManager::pictureAt(const std::vector<const engine::Sprite*>& list,
                                               std::size_t index, const char* listName) {
    // The index is unsigned, so a negative number cast by a caller turns into a huge one and fails
    // this single test. An entry that is in range but null is returned without a log line.
    if (index < list.size()) {
        return list[index];
    }
    engine::logWarning(std::string("ArcadeManager: ") + listName + " has no entry " +
                       std::to_string(index) + "; no picture shown");
    return nullptr;
}

std::string ArcadeManager::portraitName(const engine::Sprite* portrait) {
    if (!portrait) {
        // No portrait gives an empty name, which is how the campaign check learns that start found
        // no picture for the stored fighter.
        return {};
    }
    // The art names portraits "<Name>_portrait"; the roster name is what the ladder and the
    // achievements are keyed by.
    static const std::string suffix = "_portrait";
    const std::string& name = portrait->name;
    // The length is tested first because the subtraction is unsigned and would wrap around for a
    // name shorter than the ending. "Ann_portrait" has 12 characters and the ending 9, so the
    // comparison starts at 3 and "Ann" is returned; a name without the ending comes back whole.
    if (name.size() >= suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return name.substr(0, name.size() - suffix.size());
    }
    return name;
}

// Private state such as fightnumber and party is registered beside the public fields. Start
// overwrites party from the store, so a value set through the field before then does not last.
void ArcadeManager::reflect(engine::TypeBuilder<ArcadeManager> t) {
    t.field("buttons", &ArcadeManager::buttons)
        .field("sprites", &ArcadeManager::sprites)
        .field("totaltime", &ArcadeManager::totaltime)
        .field("resetPanel", &ArcadeManager::resetPanel)
        .field("completeCampaignPanel", &ArcadeManager::completeCampaignPanel)
        .field("finishCampaignSprites", &ArcadeManager::finishCampaignSprites)
        .field("normal", &ArcadeManager::normal)
        .field("win", &ArcadeManager::win)
        .field("arrows", &ArcadeManager::arrows)
        .field("FighterChosen", &ArcadeManager::FighterChosen)
        .field("fightnumber", &ArcadeManager::fightnumber)
        .field("fightoponent", &ArcadeManager::fightoponent)
        .field("playbtn", &ArcadeManager::playbtn)
        .field("restartbtn", &ArcadeManager::restartbtn)
        .field("loadingText", &ArcadeManager::loadingText)
        .field("presidential", &ArcadeManager::presidential)
        .field("presidentialImages", &ArcadeManager::presidentialImages)
        .field("firstScreen", &ArcadeManager::firstScreen)
        .field("secondScreen", &ArcadeManager::secondScreen)
        .field("thirdScreen", &ArcadeManager::thirdScreen)
        .field("activeScreen", &ArcadeManager::activeScreen)
        .field("party", &ArcadeManager::party)
        .field("democraticScreens", &ArcadeManager::democraticScreens)
        .field("republicanScreens", &ArcadeManager::republicanScreens)
        .method("improvedPlayArcadeButton", &ArcadeManager::improvedPlayArcadeButton)
        .method("onClickedScreenButton", &ArcadeManager::onClickedScreenButton)
        .method("ResetBtn", &ArcadeManager::ResetBtn)
        .method("ResetYES", &ArcadeManager::ResetYES)
        .method("ResetNo", &ArcadeManager::ResetNo)
        .method("MenuBtn", &ArcadeManager::MenuBtn)
        .method("PanelMenuBtn", &ArcadeManager::PanelMenuBtn);
}

} // namespace game
