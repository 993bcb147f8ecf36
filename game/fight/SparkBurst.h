// Makes a hit or block spark burst instead of standing still: the picture pops from small to
// full size with a quarter turn and fades in its last part, and every child (a shard of the
// spark) flies out along its own offset and fades with it. The spark object is removed by the
// fighter that showed it; this only animates it meanwhile. With "ReduceMotion" on it stays
// the still picture it always was.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <vector>

namespace engine {
class Object;
class SpriteRenderer;
} // namespace engine

namespace game {

class SparkBurst : public engine::Component {
  public:
    float seconds = 0.3f;      ///< the length of the burst
    float startScale = 0.4f;   ///< of the full size, at the first frame
    float turnDegrees = 30.0f; ///< turned over the burst
    float spread = 2.5f;       ///< how far the shards fly, in multiples of their offset

    void start() override;
    void update() override;

    static void reflect(engine::TypeBuilder<SparkBurst> t);

  private:
    struct Piece {
        engine::Link<engine::Object> object;
        engine::Link<engine::SpriteRenderer> sprite;
        engine::Vec3 position;
        engine::Vec3 scale;
        float alpha = 1.0f;
    };
    void pose(float progress);

    std::vector<Piece> pieces_; ///< the spark itself first, then its shards
    float clock_ = 0.0f;
    bool still_ = false;
};

} // namespace game
