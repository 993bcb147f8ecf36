// A loading notice any screen can carry: where a build fetches its files while it runs, a scene
// load may wait for them, and a wait longer than a moment must show the player that the tap was
// heard. The notice shows once a load has waited `after` seconds with no other progress bar
// showing the wait (a screen's own notice, put up by the tap that asked for the load, has one)
// and stays until the wait ends. `panel` is the notice: a backdrop, a label and a
// `LoadProgress` bar; where every file is present (the desktop) it never shows.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"

namespace engine {

class Object;

class WaitNotice : public Component {
  public:
    /// Seconds a load waits before the notice shows.
    float after = 0.35f;
    /// The notice, hidden in the scene.
    Link<Object> panel;

    void start() override;
    void update() override;

    static void reflect(TypeBuilder<WaitNotice> t) {
        t.field("after", &WaitNotice::after).field("panel", &WaitNotice::panel);
    }

  private:
    void show(bool shown);

    float waited_ = 0.0f;
};

} // namespace engine
