/*
 * Returns the text BB_VERSION expands to when this is compiled.
 */
#include "game/shell/BuildVersion.h"

namespace game {

const char* buildVersion() {
    return BB_VERSION;
}

} // namespace game
