// The game's version as the build gave it (the project's version in CMakeLists.txt), for what
// the player is shown; the executable's --version prints the same.
#pragma once

namespace game {

const char* buildVersion();

} // namespace game
