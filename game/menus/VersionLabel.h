// A text label that shows the build's version: the label's own text, as the scene gives it, with
// "{version}" replaced by the version when the scene starts. The words around it (the licence
// on the about screen) stay in the scene's data.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace game {

class VersionLabel : public engine::Component {
  public:
    void start() override;

    static void reflect(engine::TypeBuilder<VersionLabel>) {}
};

} // namespace game
