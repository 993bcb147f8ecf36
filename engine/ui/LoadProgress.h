// A progress bar for a scene load held until its files have arrived (a build that fetches its
// files while it runs). It goes under a loading notice: while a scene waits, its object's
// children (a frame and a fill, say) are shown and `fill` is filled with the share fetched;
// otherwise they are hidden, so where every file is present (the desktop) the notice looks as
// it always has. Showing the wait tells the platform it need not show a strip of its own.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"

namespace engine {

class Image;

class LoadProgress : public Component {
  public:
    /// The picture filled with the share fetched; give it a horizontal fill.
    Link<Image> fill;

    void start() override { update(); }
    void update() override;

    static void reflect(TypeBuilder<LoadProgress> t) { t.field("fill", &LoadProgress::fill); }

  private:
    void showChildren(bool shown);
};

} // namespace engine
