// The language check: makes sure a language selector is stored. Only 0 is ever written and
// nothing in the game changes with the value yet; the key is kept so that a later translation
// finds every player's selector in place.
#pragma once

#include <cstdint>

namespace engine {
class Store;
}

namespace game {

class LanguageSettings {
  public:
    /// The stored language selector; stores 0 and returns it when none is stored yet.
    static std::int32_t langCheck(engine::Store& store);
};

} // namespace game
