/*
 * Fills the engine's type registry with the game's component classes, then hands the engine the
 * rules for choosing which files a scene needs. One function does all of it, and a flag makes
 * calls after the first return at once. The type definitions come first, then the data picks for
 * six of those same types, then a test on the stored sound setting that decides whether clips
 * count. A component is tied to scene data, and to its pick, by its string name alone, so the
 * strings have to agree across the definitions, the picks and the scene data.
 */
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
#include "game/fight/OverlayPlacer.h"
#include "game/fight/OverlaySlots.h"
#include "game/fight/PracticeRoom.h"
#include "game/fight/ReplayModes.h"
#include "game/fight/Sounds.h"
#include "game/fight/SparkBurst.h"
#include "game/fight/ThrowWeapon.h"
#include "game/fight/TutorialManager.h"
#include "game/fight/TutorialSpot.h"
#include "game/fight/VersusMatch.h"
#include "game/fight/VoiceCaption.h"
#include "game/fight/WatchAgain.h"
#include "game/fight/Weapon.h"
#include "game/menus/AboutUsManager.h"
#include "game/menus/ArcadeManager.h"
#include "game/menus/ArcadeManagerDataPick.h"
#include "game/menus/CampaignFighterManager.h"
#include "game/menus/CampaignFighterManagerDataPick.h"
#include "game/menus/ChooseBackgroundManager.h"
#include "game/menus/ChooseCharacter.h"
#include "game/menus/ChooseOponent.h"
#include "game/menus/ControlsManager.h"
#include "game/menus/FirstSceneManager.h"
#include "game/menus/FreeFightLock.h"
#include "game/menus/IntroScene.h"
#include "game/menus/IntroSceneDataPick.h"
#include "game/menus/IntroVideoCoding.h"
#include "game/menus/OptionChoice.h"
#include "game/menus/OptionSlider.h"
#include "game/menus/OptionSwitch.h"
#include "game/menus/PickMarker.h"
#include "game/menus/PracticeStart.h"
#include "game/menus/ReplaysManager.h"
#include "game/menus/ServicesPanel.h"
#include "game/menus/SettingsManager.h"
#include "game/menus/ShowcaseDirector.h"
#include "game/menus/ShowcaseDirectorDataPick.h"
#include "game/menus/VersionLabel.h"
#include "game/menus/VersusArenaPick.h"
#include "game/menus/VersusFighterPick.h"
#include "game/menus/WelcomeBackRoute.h"
#include "game/services/PlayServices.h"
#include "game/shell/BackGroundMusic.h"
#include "game/shell/BoundPrompt.h"
#include "game/shell/DeviceGlyph.h"
#include "game/shell/MixLevels.h"
#include "game/shell/PrefKeys.h"

namespace game {

// Every game component is registered here by its class name, the name scene data uses.
void registerGameComponents() {
    // Function-local and static, so the value outlives the call: the first call finds false, later
    // ones find true. It is a plain bool without a lock, so calls belong on one thread.
    static bool done = false;
    if (done) {
        return;
    }
    // Set before the work rather than after it, so a call that came back in here during
    // registration would return instead of defining the types a second time. It also means that a
    // first call ended by an exception is not repeated by the next one.
    done = true;
    // The reference matters: plain auto would ask for a copy of the registry, and the definitions
    // would not reach the shared instance.
    auto& registry = engine::TypeRegistry::instance();
    // The type argument and the string are independent, and the compiler does not compare them.
    // Renaming a class leaves its string as it was, so scene data keeps working; changing the
    // string means changing the scene data too.
    registry.define<Sounds>("Sounds");
    registry.define<BackGroundMusic>("BackGroundMusic");
    registry.define<ShowcaseDirector>("ShowcaseDirector");
    registry.define<GameManager>("GameManager");
    registry.define<CharacterSounds>("CharacterSounds");
    registry.define<HealthManager>("HealthManager");
    registry.define<TutorialManager>("TutorialManager");
    registry.define<TutorialSpot>("TutorialSpot");
    registry.define<KeyboardControls>("KeyboardControls");
    registry.define<BoundPrompt>("BoundPrompt");
    registry.define<DeviceGlyph>("DeviceGlyph");
    registry.define<FocusPause>("FocusPause");
    registry.define<WatchAgain>("WatchAgain");
    registry.define<ReplaysManager>("ReplaysManager");
    // Not a type definition: it takes no registry and sets up its part by itself. Standing behind
    // the same flag as the definitions, it is called from here once per process.
    installReplayModes();
    registry.define<ControlLayout>("ControlLayout");
    registry.define<HitFeedback>("HitFeedback");
    registry.define<OverlayPlacer>("OverlayPlacer");
    registry.define<OverlaySlots>("OverlaySlots");
    registry.define<FightStats>("FightStats");
    registry.define<SparkBurst>("SparkBurst");
    registry.define<VoiceCaption>("VoiceCaption");
    registry.define<CharacterMovement>("CharacterMovement");
    registry.define<Character>("Character");
    registry.define<FistAttack>("FistAttack");
    registry.define<FistAttackBehavior>("FistAttackBehavior");
    registry.define<Weapon>("Weapon");
    registry.define<ThrowWeapon>("ThrowWeapon");
    registry.define<JoyStick>("JoyStick");
    // Defined whether or not autoplay is on. A bot placed in a scene with both its switches false
    // returns early from start() and update(), so the type can stay known without anything being
    // played.
    registry.define<AutoplayBot>("AutoplayBot");
    registry.define<Borders>("Borders");
    registry.define<PlayServices>("PlayServices");
    registry.define<ChooseCharacter>("ChooseCharacter");
    // The spelling with one p is the name itself, in the class and in the string. Correcting the
    // string alone would leave scene data that uses this spelling without a matching type.
    registry.define<ChooseOponent>("ChooseOponent");
    registry.define<ChooseBackgroundManager>("ChooseBackgroundManager");
    registry.define<CampaignFighterManager>("CampaignFighterManager");
    registry.define<ArcadeManager>("ArcadeManager");
    registry.define<FirstSceneManager>("FirstSceneManager");
    registry.define<IntroScene>("IntroScene");
    registry.define<IntroVideoCoding>("IntroVideoCoding");
    registry.define<WelcomeBackRoute>("WelcomeBackRoute");
    registry.define<SettingsManager>("SettingsManager");
    registry.define<ControlsManager>("ControlsManager");
    registry.define<AboutUsManager>("AboutUsManager");
    registry.define<VersionLabel>("VersionLabel");
    registry.define<ServicesPanel>("ServicesPanel");
    registry.define<OptionSwitch>("OptionSwitch");
    registry.define<OptionSlider>("OptionSlider");
    registry.define<OptionChoice>("OptionChoice");
    registry.define<MixLevels>("MixLevels");
    registry.define<FreeFightLock>("FreeFightLock");
    registry.define<PickMarker>("PickMarker");
    registry.define<PracticeRoom>("PracticeRoom");
    registry.define<PracticeStart>("PracticeStart");
    registry.define<VersusMatch>("VersusMatch");
    registry.define<VersusFighterPick>("VersusFighterPick");
    // Last of the type definitions. A new component needs its header included above and a line in
    // this list; if its data also holds lists of choices, it needs a pick below under the same
    // string.
    registry.define<VersusArenaPick>("VersusArenaPick");

    // The files a scene is given before it loads (engine/runtime/SceneFiles.h): components
    // whose lists are choices read from the store say which entries count.
    engine::registerComponentDataPick("GameManager", GameManagerDataPick::pick);
    // The function itself is passed, not its result, so nothing is picked here; the engine can
    // call it later for a scene's data. A mistyped name would still compile, since the string is
    // not checked against the pick class beside it.
    engine::registerComponentDataPick("CharacterSounds", CharacterSoundsDataPick::pick);
    engine::registerComponentDataPick("ShowcaseDirector", ShowcaseDirectorDataPick::pick);
    engine::registerComponentDataPick("ArcadeManager", ArcadeManagerDataPick::pick);
    engine::registerComponentDataPick("IntroScene", IntroSceneDataPick::pick);
    // The last of the six picks. A component type without a pick, such as HealthManager, simply
    // has no line here.
    engine::registerComponentDataPick("CampaignFighterManager",
                                      CampaignFighterManagerDataPick::pick);
    // Every component that plays a clip plays it only with the sound switch on (missing reads
    // as on), so with it off no scene is given a clip.
    engine::setSceneClipsHeard(
        [](const engine::Store& store) { return soundSetting(store) == keys::kOn; });
}

} // namespace game
