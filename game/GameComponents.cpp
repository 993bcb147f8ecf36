#include "game/GameComponents.h"

#include "engine/core/Reflection.h"
#include "engine/runtime/SceneFiles.h"
#include "game/fight/AutoplayBot.h"
#include "game/fight/Borders.h"
#include "game/fight/Character.h"
#include "game/fight/CharacterMovement.h"
#include "game/fight/CharacterSounds.h"
#include "game/fight/CharacterSoundsDataPick.h"
#include "game/fight/ControlLayout.h"
#include "game/fight/FightStats.h"
#include "game/fight/FistAttack.h"
#include "game/fight/FistAttackBehavior.h"
#include "game/fight/FocusPause.h"
#include "game/fight/GameManager.h"
#include "game/fight/GameManagerDataPick.h"
#include "game/fight/HealthManager.h"
#include "game/fight/HitFeedback.h"
#include "game/fight/JoyStick.h"
#include "game/fight/KeyboardControls.h"
#include "game/fight/SparkBurst.h"
#include "game/fight/ThrowWeapon.h"
#include "game/fight/TutorialManager.h"
#include "game/fight/VoiceCaption.h"
#include "game/fight/Weapon.h"
#include "game/menus/AboutUsManager.h"
#include "game/menus/ArcadeManager.h"
#include "game/menus/ArcadeManagerDataPick.h"
#include "game/menus/CampaignFighterManager.h"
#include "game/menus/ChooseBackgroundManager.h"
#include "game/menus/ChooseCharacter.h"
#include "game/menus/ChooseOponent.h"
#include "game/menus/FirstSceneManager.h"
#include "game/menus/FreeFightLock.h"
#include "game/menus/IntroScene.h"
#include "game/menus/IntroSceneDataPick.h"
#include "game/menus/IntroVideoCoding.h"
#include "game/menus/OptionChoice.h"
#include "game/menus/OptionSlider.h"
#include "game/menus/OptionSwitch.h"
#include "game/menus/PickMarker.h"
#include "game/menus/ServicesPanel.h"
#include "game/menus/SettingsManager.h"
#include "game/menus/WelcomeBackRoute.h"
#include "game/services/PlayServices.h"
#include "game/shell/BackGroundMusic.h"
#include "game/shell/MixLevels.h"
#include "game/shell/ShowcaseDirector.h"
#include "game/shell/ShowcaseDirectorDataPick.h"
#include "game/shell/Sounds.h"

namespace game {

// Every game component is registered here by its class name, the name scene data uses.
void registerGameComponents() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    auto& registry = engine::TypeRegistry::instance();
    Sounds::reflect(registry.add<Sounds>("Sounds"));
    BackGroundMusic::reflect(registry.add<BackGroundMusic>("BackGroundMusic"));
    ShowcaseDirector::reflect(registry.add<ShowcaseDirector>("ShowcaseDirector"));
    GameManager::reflect(registry.add<GameManager>("GameManager"));
    CharacterSounds::reflect(registry.add<CharacterSounds>("CharacterSounds"));
    HealthManager::reflect(registry.add<HealthManager>("HealthManager"));
    TutorialManager::reflect(registry.add<TutorialManager>("TutorialManager"));
    KeyboardControls::reflect(registry.add<KeyboardControls>("KeyboardControls"));
    FocusPause::reflect(registry.add<FocusPause>("FocusPause"));
    ControlLayout::reflect(registry.add<ControlLayout>("ControlLayout"));
    HitFeedback::reflect(registry.add<HitFeedback>("HitFeedback"));
    FightStats::reflect(registry.add<FightStats>("FightStats"));
    SparkBurst::reflect(registry.add<SparkBurst>("SparkBurst"));
    VoiceCaption::reflect(registry.add<VoiceCaption>("VoiceCaption"));
    CharacterMovement::reflect(registry.add<CharacterMovement>("CharacterMovement"));
    Character::reflect(registry.add<Character>("Character"));
    FistAttack::reflect(registry.add<FistAttack>("FistAttack"));
    FistAttackBehavior::reflect(registry.add<FistAttackBehavior>("FistAttackBehavior"));
    Weapon::reflect(registry.add<Weapon>("Weapon"));
    ThrowWeapon::reflect(registry.add<ThrowWeapon>("ThrowWeapon"));
    JoyStick::reflect(registry.add<JoyStick>("JoyStick"));
    AutoplayBot::reflect(registry.add<AutoplayBot>("AutoplayBot"));
    Borders::reflect(registry.add<Borders>("Borders"));
    PlayServices::reflect(registry.add<PlayServices>("PlayServices"));
    ChooseCharacter::reflect(registry.add<ChooseCharacter>("ChooseCharacter"));
    ChooseOponent::reflect(registry.add<ChooseOponent>("ChooseOponent"));
    ChooseBackgroundManager::reflect(
        registry.add<ChooseBackgroundManager>("ChooseBackgroundManager"));
    CampaignFighterManager::reflect(registry.add<CampaignFighterManager>("CampaignFighterManager"));
    ArcadeManager::reflect(registry.add<ArcadeManager>("ArcadeManager"));
    FirstSceneManager::reflect(registry.add<FirstSceneManager>("FirstSceneManager"));
    IntroScene::reflect(registry.add<IntroScene>("IntroScene"));
    IntroVideoCoding::reflect(registry.add<IntroVideoCoding>("IntroVideoCoding"));
    WelcomeBackRoute::reflect(registry.add<WelcomeBackRoute>("WelcomeBackRoute"));
    SettingsManager::reflect(registry.add<SettingsManager>("SettingsManager"));
    AboutUsManager::reflect(registry.add<AboutUsManager>("AboutUsManager"));
    ServicesPanel::reflect(registry.add<ServicesPanel>("ServicesPanel"));
    OptionSwitch::reflect(registry.add<OptionSwitch>("OptionSwitch"));
    OptionSlider::reflect(registry.add<OptionSlider>("OptionSlider"));
    OptionChoice::reflect(registry.add<OptionChoice>("OptionChoice"));
    MixLevels::reflect(registry.add<MixLevels>("MixLevels"));
    FreeFightLock::reflect(registry.add<FreeFightLock>("FreeFightLock"));
    PickMarker::reflect(registry.add<PickMarker>("PickMarker"));

    // The files a scene is given before it loads (engine/runtime/SceneFiles.h): components
    // whose lists are choices read from the store say which entries count.
    engine::registerComponentDataPick("GameManager", GameManagerDataPick::pick);
    engine::registerComponentDataPick("CharacterSounds", CharacterSoundsDataPick::pick);
    engine::registerComponentDataPick("ShowcaseDirector", ShowcaseDirectorDataPick::pick);
    engine::registerComponentDataPick("ArcadeManager", ArcadeManagerDataPick::pick);
    engine::registerComponentDataPick("IntroScene", IntroSceneDataPick::pick);
}

} // namespace game
