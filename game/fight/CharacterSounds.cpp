#include "game/fight/CharacterSounds.h"

namespace game {

bool CharacterSounds::gamestarts = false;
bool CharacterSounds::showpop = false;

void CharacterSounds::reflect(engine::TypeBuilder<CharacterSounds> t) {
    t.staticField("gamestarts", &CharacterSounds::gamestarts)
        .staticField("showpop", &CharacterSounds::showpop);
}

} // namespace game
