// The fixture of the physics tests: a headless engine, a scene built from a list of objects
// in JSON, and a check after every test that no contact call reached a removed object.
#pragma once

#include "ContactLog.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Engine.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace testing_support {

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ContactLog::registerOnce();
        ContactLog::callsWhileRemoved() = 0;
        game = makeEngine();
    }
    /// A fresh engine for the next case of a table.
    void restart() { game = makeEngine(); }
    void TearDown() override {
        EXPECT_EQ(ContactLog::callsWhileRemoved(), 0) << "a removed object heard a contact";
    }

    /// Builds a scene of the given objects (a JSON list body, without the brackets).
    void load(const std::string& objects) {
        loadScene(*game, R"({"scene": "Lab", "objects": [)" + objects + "]}");
    }
    engine::Object& object(const std::string& path) {
        engine::Object* o = game->world().findPath(path);
        if (!o) {
            throw std::runtime_error("no object at " + path);
        }
        return *o;
    }
    template <class T> T& component(const std::string& path) {
        T* c = object(path).getComponent<T>();
        if (!c) {
            throw std::runtime_error("no such component on " + path);
        }
        return *c;
    }
    ContactLog& log(const std::string& path) { return component<ContactLog>(path); }
    engine::PhysicsSystem& physics() { return *game->system<engine::PhysicsSystem>(); }

    std::unique_ptr<engine::Engine> game;
};

} // namespace testing_support
