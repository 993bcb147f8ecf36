// One clip bound to one animated object: each curve's target object (and component field)
// found once, when the animator starts, so playing a clip is a walk over resolved links.
#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/core/Link.h"

#include <string>
#include <vector>

namespace engine {

class Assets;
class Component;
class Object;
struct AudioClip;
struct FieldInfo;
struct Sprite;

class ClipBinding {
  public:
    /// Finds the targets of `clip`'s curves under `root` and the sound clips its events pass.
    /// A missing child, component, field, picture or sound is logged once per controller and
    /// clip and then left out; the rest of the clip still plays.
    void bind(const AnimationClip& clip, Object& root, const Assets& assets,
              const std::string& controllerName);
    /// Writes every bound curve's value at `time` seconds into the clip.
    void apply(float time) const;
    /// The sound clip passed by event `index` of the clip (null if it passes none).
    const AudioClip* eventClip(std::size_t index) const;
    /// Curves that found their target.
    std::size_t boundCurves() const { return targets_.size(); }

  private:
    struct PictureKey {
        const Sprite* sprite = nullptr;
        bool known = true; ///< false: the named picture does not exist; the key writes nothing
    };
    struct Target {
        const AnimationCurve* curve = nullptr;
        Link<Object> object;
        Link<Component> component; ///< Field curves
        const FieldInfo* field = nullptr;
        std::vector<PictureKey> pictures; ///< Picture curves, one per key
        mutable std::size_t keyHint = 0;  ///< the curve's key found last (stepIndex)
    };

    void applyField(const Target& target, float time) const;

    std::vector<Target> targets_;
    std::vector<const AudioClip*> eventClips_;
};

} // namespace engine
