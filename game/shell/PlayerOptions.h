// The player's presentation options: how the fight's controls are laid out and drawn, whether
// the screen moves, and how loud each kind of sound is. They live in the store under keys of
// their own; a missing key means the option as the game first shipped, so a player who never
// opens the settings sees and hears no difference beyond the new layout. None of them touches
// a rule of the fight.
#pragma once

#include "game/shell/PrefKeys.h"

#include <cstdint>
#include <string>

namespace engine {
class Store;
}

namespace game {

struct PlayerOptions {
    static constexpr int kSizeSteps = 3;
    static constexpr int kDefaultSize = keys::kControlsSize.missing;
    static constexpr float kDefaultOpacity = keys::kControlsOpacity.missing;
    static constexpr float kLeastOpacity = 0.2f;

    bool leftHanded = keys::kControlsLeftHanded.missing != 0;
    /// 0 small, 1 medium, 2 large.
    int controlSize = kDefaultSize;
    /// How opaque the controls are at rest; a held control is always drawn fully opaque.
    float controlOpacity = kDefaultOpacity;
    /// Whether the controls fade out while a pad or the keyboard is played (back on a touch).
    bool hideWithPad = keys::kControlsHideWithPad.missing != 0;
    bool reduceMotion = keys::kReduceMotion.missing != 0;
    float musicVolume = keys::kMusicVolume.missing;
    float effectsVolume = keys::kEffectsVolume.missing;
    float voiceVolume = keys::kVoiceVolume.missing;

    /// The stored options; values the game never writes fall back to the nearest sensible
    /// one (a size outside 0..2 to medium, a volume or opacity outside its range to its end),
    /// with one log line per key for the run.
    static PlayerOptions read(const engine::Store& store);
};

/// The stored options for a component that needs them every frame: read again only when the
/// store has changed since the last read (Store::changeCount), so a frame costs one compare,
/// while a slider moved on the settings screen still counts from the next frame on.
class StoredOptions {
  public:
    /// The options as they are stored now.
    const PlayerOptions& get(const engine::Store& store);

  private:
    PlayerOptions options_;
    const engine::Store* store_ = nullptr;
    std::uint64_t readAt_ = 0;
};

} // namespace game
