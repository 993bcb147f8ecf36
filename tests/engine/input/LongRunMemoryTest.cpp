// What a long headless run keeps: the input remembers only the pointers held and the last one
// let go, and the headless game service only its latest calls, while counting every call.
#include "engine/input/Input.h"
#include "engine/services/HeadlessGameServices.h"

#include <gtest/gtest.h>

namespace {

TEST(LongRunMemory, TheInputForgetsPointersOnceTheyAreLetGo) {
    engine::Input input;
    using T = engine::InputEvent::Type;
    // Every scripted tap and every new finger brings a pointer id never seen before.
    for (int id = 0; id < 5000; ++id) {
        input.queue({T::PointerDown, id, {1.0f * id, 2.0f}, {}});
        input.queue({T::PointerUp, id, {1.0f * id, 3.0f}, {}});
        input.beginFrame();
    }
    input.queue({T::PointerDown, 9000, {7.0f, 8.0f}, {}});
    input.beginFrame();
    EXPECT_EQ(input.pointerPosition(9000).x, 7.0f) << "a held pointer is where it is";
    EXPECT_EQ(input.pointerPosition(4999).y, 3.0f) << "the last one let go is remembered";
    EXPECT_EQ(input.pointerPosition(17).x, 0.0f) << "older ones are forgotten";
    EXPECT_FALSE(input.pointerHeld(17));
}

TEST(LongRunMemory, TheHeadlessGameServiceKeepsItsLatestCallsAndCountsThemAll) {
    using Call = engine::HeadlessGameServices::Call;
    engine::HeadlessGameServices service;
    service.initialize({});
    service.activate();
    const std::size_t reports = engine::HeadlessGameServices::kKeptCalls + 500;
    for (std::size_t i = 0; i < reports; ++i) {
        service.reportScore("board", static_cast<std::int64_t>(i), nullptr);
    }
    EXPECT_EQ(service.calls().size(), engine::HeadlessGameServices::kKeptCalls);
    EXPECT_EQ(service.calls().back().score, static_cast<std::int64_t>(reports - 1));
    EXPECT_EQ(service.count(Call::ReportScore), static_cast<int>(reports));
    EXPECT_EQ(service.count(Call::Initialize), 1) << "dropped from the record, still counted";
}

} // namespace
