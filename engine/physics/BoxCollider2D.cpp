/*
 * Computes a box's corners as offset plus or minus half the size: size 2 by 1 at offset (3, 0)
 * spans x 2 to 4.
 */
#include "engine/physics/BoxCollider2D.h"

namespace engine {

void BoxCollider2D::outline(Vec2 (&corners)[4]) const {
    const float hx = size.x * 0.5f;
    const float hy = size.y * 0.5f;
    corners[0] = {offset.x - hx, offset.y - hy};
    corners[1] = {offset.x + hx, offset.y - hy};
    corners[2] = {offset.x + hx, offset.y + hy};
    corners[3] = {offset.x - hx, offset.y + hy};
}

} // namespace engine
