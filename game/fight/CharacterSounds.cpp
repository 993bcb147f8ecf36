#include "game/fight/CharacterSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "game/fight/GameManager.h"
#include "game/fight/MatchChoice.h"
#include "game/fight/TutorialManager.h"
#include "game/shell/GameUtils.h"
#include "game/shell/PrefKeys.h"

namespace game {

bool CharacterSounds::gamestarts = false;
bool CharacterSounds::showpop = false;

void CharacterSounds::start() {
    startedloop = false;
    gamestarts = false;
    endloop = false;
    finalloop = false;
    showpop = false;

    tutorialCompleted = TutorialManager::tutorialCompleted;
    firstcharsound = true;

    engine::Store& store = engine().store();
    volumeoffon = soundSetting(store);
    player = object().getComponent<engine::AudioSource>();

    // The lines follow the fighters the match controller puts in the arena.
    const MatchChoice choice = MatchChoice::read(store, versus);
    charfighter = MatchChoice::voiceIndex(choice.fighter, engine().assets());
    charoponent = MatchChoice::voiceIndex(choice.opponent, engine().assets());

    if (tutorialCompleted) {
        if (volumeoffon == keys::kOn) {
            say(charstart, charfighter);
            firstcharsound = false;
        } else {
            gamestarts = true;
        }
    }
}

void CharacterSounds::update() {
    if (!tutorialCompleted) {
        tutorialCompleted = TutorialManager::tutorialCompleted;
    }
    if (!tutorialCompleted) {
        return;
    }
    if (volumeoffon == keys::kOn) {
        // Each check that starts a line makes the voice busy, which holds back the checks
        // after it until that line has ended: no line is ever cut by the next.
        if (voiceIdle() && !startedloop && firstcharsound) {
            say(charstart, charfighter);
            firstcharsound = false;
        }
        if (voiceIdle() && !startedloop && !firstcharsound) {
            say(charstart, charoponent);
            startedloop = true;
        }
        if (voiceIdle() && startedloop && !firstcharsound) {
            gamestarts = true;
        }
        const bool over = GameManager::gameEnd;
        const std::string& winner = GameManager::winner;
        // A frame in which the fight is over but the winner not yet named simply waits.
        if (over && voiceIdle() && !endloop && !finalloop && winner != "none") {
            if (winner == "ai") {
                say(charlose, charfighter);
            } else if (winner == "player") {
                say(charwin, charfighter);
            }
            endloop = true;
        }
        if (over && endloop && voiceIdle() && !finalloop) {
            if (winner == "ai") {
                say(charwin, charoponent);
            } else if (winner == "player") {
                say(charlose, charoponent);
            }
            finalloop = true;
        }
        if (over && endloop && voiceIdle() && finalloop) {
            showpop = true;
        }
    } else {
        // Any setting but "ON" (an older or hand-edited store) counts as "OFF", as the end of
        // the fight already does: a fight that never began would leave the player stuck.
        gamestarts = true;
    }
}

bool CharacterSounds::voiceIdle() const {
    const engine::AudioSource* voice = player.get();
    return !voice || !voice->isPlaying();
}

void CharacterSounds::say(const std::vector<const engine::AudioClip*>& lines, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= lines.size()) {
        return;
    }
    GameUtils::playSound(lines[index], player.get());
}

void CharacterSounds::reflect(engine::TypeBuilder<CharacterSounds> t) {
    t.field("charstart", &CharacterSounds::charstart)
        .field("charwin", &CharacterSounds::charwin)
        .field("charlose", &CharacterSounds::charlose)
        .field("player", &CharacterSounds::player)
        .field("charfighter", &CharacterSounds::charfighter)
        .field("charoponent", &CharacterSounds::charoponent)
        .field("startedloop", &CharacterSounds::startedloop)
        .field("endloop", &CharacterSounds::endloop)
        .field("finalloop", &CharacterSounds::finalloop)
        .staticField("showpop", &CharacterSounds::showpop)
        .staticField("gamestarts", &CharacterSounds::gamestarts)
        .field("volumeoffon", &CharacterSounds::volumeoffon)
        .field("tutorialCompleted", &CharacterSounds::tutorialCompleted)
        .field("firstcharsound", &CharacterSounds::firstcharsound)
        .field("versus", &CharacterSounds::versus);
}

} // namespace game
