// A box-shaped collider: the body box of a fighter, a hit box on a limb, a floor, a wall, a
// projectile.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider2D final : public Collider {
  public:
    /// Width and height in the object's own space; the object's world scale applies.
    Vec2 size{1.0f, 1.0f};

    void outline(Vec2 (&corners)[4]) const override;

    static void reflect(TypeBuilder<BoxCollider2D> t) {
        reflectCollider(t);
        t.field("size", &BoxCollider2D::size);
    }
};

} // namespace engine
