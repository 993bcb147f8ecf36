/*
 * Builds two box walls as children of this object, then sizes and places them from what the main
 * camera shows. All the work is one pass in start(): create the walls, measure half the view by
 * turning screen corners into world points, then scale each wall and push it outwards by half its
 * own thickness. The measured half size and camera position stay in fields, and nothing here
 * updates them later.
 */
#include "game/fight/Borders.h"

#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"

namespace game {
namespace {

// Depth is left out, so only the distance across the view counts.
float planarDistance(engine::Vec3 a, engine::Vec3 b) {
    return (a.xy() - b.xy()).length();
}

} // namespace

void Borders::start() {
    engine::Object& right = world().createObject("RightCollider");
    engine::Object& left = world().createObject("LeftCollider");
    rightCollider = &right;
    leftCollider = &left;
    // A unit box: the wall object's scale gives the wall its size.
    for (engine::Object* wall : {&right, &left}) {
        wall->addComponent<engine::BoxCollider2D>();
        wall->setParent(&object());
    }

    engine::Camera* camera = engine::Camera::main(world());
    // With no main camera the walls already exist but are never scaled or placed, and screenSize
    // and cameraPos keep their earlier values.
    if (!camera) {
        return;
    }
    cameraPos = camera->object().worldPosition();
    const engine::Screen& screen = engine::screenOf(engine());
    const engine::Vec3 origin = camera->screenToWorld({0.0f, 0.0f});
    const engine::Vec3 acrossWidth =
        camera->screenToWorld({static_cast<float>(screen.width), 0.0f});
    const engine::Vec3 acrossHeight =
        camera->screenToWorld({0.0f, static_cast<float>(screen.height)});
    screenSize.x = planarDistance(origin, acrossWidth) * 0.5f;
    screenSize.y = planarDistance(origin, acrossHeight) * 0.5f;

    // With colDepth 4 and a half width of 10, the right wall's centre lies 12 units from the
    // camera, so its inner face meets the view's edge at 10.
    const engine::Vec3 scale{colDepth, 2.0f * screenSize.y, colDepth};
    right.setLocalScale(scale);
    right.setWorldPosition(
        {cameraPos.x + screenSize.x + right.localScale().x * 0.5f, cameraPos.y, zPosition});
    left.setLocalScale(scale);
    left.setWorldPosition(
        {cameraPos.x - screenSize.x - left.localScale().x * 0.5f, cameraPos.y, zPosition});
}

void Borders::reflect(engine::TypeBuilder<Borders> t) {
    t.field("borderOne", &Borders::borderOne)
        .field("borderTwo", &Borders::borderTwo)
        .field("colDepth", &Borders::colDepth)
        .field("zPosition", &Borders::zPosition)
        .field("screenSize", &Borders::screenSize)
        .field("topCollider", &Borders::topCollider)
        .field("bottomCollider", &Borders::bottomCollider)
        .field("leftCollider", &Borders::leftCollider)
        .field("rightCollider", &Borders::rightCollider)
        .field("cameraPos", &Borders::cameraPos);
}

} // namespace game
