// The match set-up and the per-frame flow of the match controller. The button handlers live
// in GameManagerButtons.cpp.
#include "game/fight/GameManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/services/NumberFormat.h"
#include "engine/storage/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/fight/CharacterMovement.h"
#include "game/fight/CharacterSounds.h"
#include "game/fight/FightUi.h"
#include "game/fight/HealthManager.h"
#include "game/fight/JoyStick.h"
#include "game/fight/MatchChoice.h"
#include "game/fight/PracticeRoom.h"
#include "game/fight/Sounds.h"
#include "game/shell/GameUtils.h"
#include "game/shell/PrefKeys.h"

#include <algorithm>
#include <cmath>

namespace game {

bool GameManager::gameEnd = false;
bool GameManager::pause = false;
std::string GameManager::winner = "none";

namespace {

/// The match controller's own mode copy in a practice fight: neither stored mode, so the end
/// of the fight writes nothing and shows no panel.
constexpr const char* kPracticeMode = "Practice";
/// The same in a versus fight: the versus panel (VersusMatch) ends it.
constexpr const char* kVersusMode = "Versus";

template <class T> T entry(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[index] : T{};
}

} // namespace

// --- Set-up --------------------------------------------------------------------------------

void GameManager::start() {
    engine::Store& store = engine().store();

    pause = false;
    backgroundmusic = false;
    fightui::setShown(pausetext, false);
    fightui::setShown(arcademenubtn, false);

    ArcadeOrNormal = prefs::get(store, keys::kArcadeOrNormal);
    winner = "none";
    if (!versus && !MatchChoice::knownMode(store)) {
        // Only the menus write the mode; a scene opened straight from the command line (or a
        // store without the key) gets a free fight rather than an empty arena.
        engine::logWarning("GameScene: stored mode '" + ArcadeOrNormal +
                           "' is neither campaign nor free fight; playing a free fight");
        ArcadeOrNormal = keys::kNormal;
    }

    // A practice fight is asked for by its options screen, once; every other way in is a
    // campaign or free fight as the store says. Its fighters are the last fight's picks.
    practice = PracticeRoom::requested;
    PracticeRoom::requested = false;
    fightui::setShown(practiceRoom, practice);
    if (practice) {
        ArcadeOrNormal = kPracticeMode;
    } else if (versus) {
        ArcadeOrNormal = kVersusMode;
    }

    const MatchChoice choice = MatchChoice::read(store, versus && !practice);
    if (choice.campaign && !practice && !versus) {
        party = choice.party;
    }
    const MatchChoice::Entries picked = choice.entries(
        engine().assets(), fighters.size(), sprites.size(), specialpics.size(), backgrounds.size());
    const int mine = picked.mine;
    const int theirs = picked.theirs;
    const int arena = picked.arena;

    fightui::showPicture(background, entry(backgrounds, arena));
    if (specialattackbtn) {
        fightui::showPicture(&specialattackbtn->object(), entry(specialpics, mine));
    }
    if (engine::Object* proto = entry(fighters, mine).get(); proto && playerspawn) {
        player = &world().instantiate(*proto, playerspawn->worldPosition());
        // Mirrored: the player's fighter faces right, towards the opponent.
        player->setLocalScale({-1.0f, 1.0f, 1.0f});
    }
    if (engine::Object* proto = entry(fighters, theirs).get(); proto && aispawn) {
        ai = &world().instantiate(*proto, aispawn->worldPosition());
    }
    if (versus && secondSpecialButton) {
        fightui::showPicture(&secondSpecialButton->object(), entry(specialpics, theirs));
    }
    fightui::showPicture(playerPic, entry(sprites, mine));
    fightui::showPicture(aiPic, entry(sprites, theirs));

    volumeoffon = soundSetting(store);
    gameEnd = false;
    audioPl = object().getComponent<engine::AudioSource>();
    if (ai) {
        ai->setLocalScale({1.0f, 1.0f, 1.0f});
    }

    CharacterMovement* playerSide = playerMovement();
    CharacterMovement* aiSide = aiMovement();
    if (playerSide) {
        playerSide->AiOrPlayer = "Player";
        playerSide->enemy = ai;
    }
    if (aiSide) {
        aiSide->AiOrPlayer = "Ai";
        aiSide->enemy = player;
        if (versus && !practice) {
            // The right-hand player steers it, by the player's rules, with their own stick.
            aiSide->computerMoves = CharacterMovement::ComputerMoves::Steered;
            aiSide->stick = secondStick;
        }
    }
    HealthManager::Player = playerSide;
    HealthManager::Ai = aiSide;

    completefight = false;
    starttime = engine().time().time();
}

// --- Per-frame flow --------------------------------------------------------------------------

void GameManager::update() {
    Sounds* bank = Sounds::instance.get();
    if (volumeoffon == keys::kOn && CharacterSounds::gamestarts && !backgroundmusic) {
        GameUtils::playSoundBackGround(bank ? bank->background : nullptr, audioPl.get());
        backgroundmusic = true;
    }

    if (gameEnd && !completefight) {
        decideEnd();
    }

    if (!gameEnd && !pause && CharacterSounds::gamestarts) {
        counttime();
    }

    if (specialattackbtn) {
        CharacterMovement* mine = playerMovement();
        specialattackbtn->interactable = mine && mine->specialready;
    }
    if (versus && secondSpecialButton) {
        CharacterMovement* theirs = aiMovement();
        secondSpecialButton->interactable = theirs && theirs->specialready;
    }

    if (pause || !CharacterSounds::gamestarts) {
        timepaused += engine().time().deltaTime;
    }
}

void GameManager::decideEnd() {
    CharacterMovement* mine = playerMovement();
    CharacterMovement* theirs = aiMovement();
    // Only a fighter below 0 is down: at exactly 0 it still stands, and since every blow
    // costs an even amount from 100, a player who knocks the computer out often stands at
    // exactly 0 and has won. The player's fighter is looked at first: when both are below 0,
    // the player has lost. The loser is decided afresh every frame until the panel shows, so
    // a late projectile can still turn a win into a loss.
    bool playerLost = false;
    if (mine && mine->health < 0.0f) {
        playerLost = true;
    } else if (!(theirs && theirs->health < 0.0f)) {
        return;
    }
    winner = playerLost ? "ai" : "player";
    GameUtils::stopsound(audioPl.get());

    if (ArcadeOrNormal == keys::kArcade) {
        engine::Store& store = engine().store();
        const FloatKey* fightKey = keys::fightKey(prefs::get(store, keys::kFightNumber));
        const float time = playerLost ? 0.0f : t;
        // Only a fight key takes a time, and only a change is written: this runs every frame
        // while the closing lines play, and each write is committed to disk.
        if (fightKey && (!prefs::has(store, *fightKey) || prefs::get(store, *fightKey) != time)) {
            prefs::set(store, *fightKey, time);
        }
    }

    if (volumeoffon == keys::kOn) {
        if (!CharacterSounds::showpop) {
            return; // the closing voice lines are still playing
        }
        Sounds* bank = Sounds::instance.get();
        const engine::AudioClip* result = nullptr;
        if (bank) {
            // In a versus fight somebody in the room has always won.
            result = playerLost && !versus ? bank->lose : bank->aplause;
        }
        GameUtils::playSound(result, audioPl.get());
    }
    activateEndGamePanel(ArcadeOrNormal, winner);
    completefight = true;
}

void GameManager::counttime() {
    t = std::max(0.0f, engine().time().time() - starttime - timepaused);
    engine::Text* label = timer.get();
    if (!label) {
        return;
    }
    // The text is written only when the hundredths it shows change: a clock held by the pause
    // or the end of the fight costs nothing, and the label is laid out again only then.
    const long long hundredths = std::llround(static_cast<double>(t) * 100.0);
    if (hundredths == shownHundredths_) {
        return;
    }
    const auto* format = engine().service<engine::NumberFormat>();
    label->text = clockText(t, format ? format->decimalSeparator() : '.');
    shownHundredths_ = hundredths;
}

std::string GameManager::clockText(float seconds, char decimalSeparator) {
    // Rounding to hundredths before the split keeps a remainder just below 60 from being
    // written as 60.00 under the old minute.
    const long long hundredths = std::llround(std::max(0.0f, seconds) * 100.0);
    const long long minutes = hundredths / 6000;
    const long long rest = hundredths % 6000;
    // Written digit by digit from whole hundredths, so the separator is the device's, never
    // the one the C library's own locale would pick.
    std::string text = std::to_string(minutes);
    text += ':';
    text += std::to_string(rest / 100);
    text += decimalSeparator;
    text += static_cast<char>('0' + rest % 100 / 10);
    text += static_cast<char>('0' + rest % 10);
    return text;
}

void GameManager::activateEndGamePanel(const std::string& x, const std::string& y) {
    const bool won = y == "player";
    if (!won && y != "ai") {
        return;
    }
    const engine::Sprite* result = entry(winOrlose, won ? 0 : 1);
    if (x == keys::kArcade) {
        fightui::showPicture(winOrlosepicArcade, result);
        fightui::setShown(gameoverarcade, true);
        if (won) {
            fightui::setShown(restartCampaignBattle, false);
        } else {
            fightui::setShown(restartCampaignBattle, true);
            fightui::setShown(arcademenubtn, true);
            fightui::setShown(arcadenextbtn, false);
        }
    } else if (x == keys::kNormal) {
        fightui::showPicture(winOrlosepicNormal, result);
        fightui::setShown(gameovernormal, true);
    }
}

CharacterMovement* GameManager::playerMovement() {
    return playerMovement_.of(player.get());
}

CharacterMovement* GameManager::aiMovement() {
    return aiMovement_.of(ai.get());
}

void GameManager::reflect(engine::TypeBuilder<GameManager> t) {
    t.field("audioPl", &GameManager::audioPl)
        .field("fighters", &GameManager::fighters)
        .field("playerspawn", &GameManager::playerspawn)
        .field("aispawn", &GameManager::aispawn)
        .field("playerPic", &GameManager::playerPic)
        .field("aiPic", &GameManager::aiPic)
        .field("sprites", &GameManager::sprites)
        .field("player", &GameManager::player)
        .field("ai", &GameManager::ai)
        .field("completefight", &GameManager::completefight)
        .field("ArcadeOrNormal", &GameManager::ArcadeOrNormal)
        .field("timer", &GameManager::timer)
        .runtimeState("starttime", &GameManager::starttime)
        .runtimeState("t", &GameManager::t)
        .field("gameoverarcade", &GameManager::gameoverarcade)
        .field("gameovernormal", &GameManager::gameovernormal)
        .field("winOrlose", &GameManager::winOrlose)
        .field("winOrlosepicArcade", &GameManager::winOrlosepicArcade)
        .field("winOrlosepicNormal", &GameManager::winOrlosepicNormal)
        .field("volumeoffon", &GameManager::volumeoffon)
        .field("background", &GameManager::background)
        .field("backgrounds", &GameManager::backgrounds)
        .field("specialattackbtn", &GameManager::specialattackbtn)
        .field("specialpics", &GameManager::specialpics)
        .runtimeState("timepaused", &GameManager::timepaused)
        .field("playpause", &GameManager::playpause)
        .field("pauseendpanel", &GameManager::pauseendpanel)
        .field("pauseplaybtn", &GameManager::pauseplaybtn)
        .field("backButton", &GameManager::backButton)
        .field("backgroundmusic", &GameManager::backgroundmusic)
        .field("restartCampaignBattle", &GameManager::restartCampaignBattle)
        .field("pausetext", &GameManager::pausetext)
        .field("arcadenextbtn", &GameManager::arcadenextbtn)
        .field("arcademenubtn", &GameManager::arcademenubtn)
        .field("loadingtextarcade", &GameManager::loadingtextarcade)
        .field("loadingtextnormal", &GameManager::loadingtextnormal)
        .field("party", &GameManager::party)
        .field("practiceRoom", &GameManager::practiceRoom)
        .field("versus", &GameManager::versus)
        .field("secondStick", &GameManager::secondStick)
        .field("secondSpecialButton", &GameManager::secondSpecialButton)
        .staticField("gameEnd", &GameManager::gameEnd)
        .staticField("pause", &GameManager::pause)
        .staticField("winner", &GameManager::winner)
        .method("FistAttackBtn", &GameManager::FistAttackBtn)
        .method("SpecialAbilityAttackBtn", &GameManager::SpecialAbilityAttackBtn)
        .method("BlockOn", &GameManager::BlockOn)
        .method("BlockOff", &GameManager::BlockOff)
        .method("pauseplayBtn", &GameManager::pauseplayBtn)
        .method("backBtn", &GameManager::backBtn)
        .method("PauseEndYes", &GameManager::PauseEndYes)
        .method("PauseEndNo", &GameManager::PauseEndNo)
        .method("RestartBtn", &GameManager::RestartBtn)
        .method("MenuBtn", &GameManager::MenuBtn)
        .method("arcadeMenuBtn", &GameManager::arcadeMenuBtn);
}

} // namespace game
