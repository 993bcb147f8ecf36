// The replay file: what is written is read back exactly (every kind of input event, runs of
// quiet frames, stored values of each kind), and damaged, foreign or oversized bytes are
// refused with a reason rather than read as some other fight.
#include "engine/runtime/Replay.h"
#include "engine/runtime/ReplayShelf.h"
#include "support/TempFolder.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using engine::InputDevice;
using engine::InputEvent;
using engine::Replay;
using engine::ReplayFrame;

// The key stays at its default, and expectSame compares it for pointer events too, so a reader
// that put a name there would fail.
InputEvent pointer(InputEvent::Type type, int id, float x, float y, InputDevice device,
                   bool synthetic = false) {
    InputEvent e;
    e.type = type;
    e.pointerId = id;
    e.position = {x, y};
    e.device = device;
    e.synthetic = synthetic;
    return e;
}

// Pointer id and position stay at their defaults and are not compared for these events, but device
// and synthetic are, so those two must survive for keys as well.
InputEvent key(InputEvent::Type type, const std::string& name) {
    InputEvent e;
    e.type = type;
    e.key = name;
    return e;
}

// A replay with 300 stored frames but a frameCount of 740, so a reader that worked one number out
// from the other would fail expectSame.
Replay sample() {
    Replay r;
    r.rules = "1.4.0";
    r.scene = "GameScene";
    // All eight bytes differ and the top bit is set, so a seed cut to 32 bits, or with its bytes
    // in another order, comes back different.
    r.seed = 0xFEDCBA9876543210ull;
    r.elapsed = 12.345678901234;
    r.frameCount = 740;
    r.physicsCarry = 0.0041f;
    // One entry of each kind. The value fields an entry's kind does not use are zero or empty here
    // and must come back so, since expectSame compares all of them.
    engine::Store::Entry party{"Party", engine::Store::Kind::String, 0, 0.0f, "Republican"};
    engine::Store::Entry fight{"FightOne", engine::Store::Kind::Float, 0, 61.5f, ""};
    engine::Store::Entry chosen{"ArcadeChosen", engine::Store::Kind::Int, -7, 0.0f, ""};
    r.store = {party, fight, chosen};
    const float frame = 1.0f / 60.0f;
    // Every frame starts out quiet: the same frame time, the stick at rest and no events. The
    // lines below change only a few by index.
    r.frames.resize(300, ReplayFrame{frame, 0.0f, {}});
    // The id 524288 is 2 to the 19th and does not fit in 16 bits. A pointer event and a key share
    // the frame, so their order must be kept too.
    r.frames[0].events = {
        pointer(InputEvent::Type::PointerDown, 524288, 100.25f, 620.5f, InputDevice::Touch, true),
        key(InputEvent::Type::KeyDown, "j")};
    r.frames[1].events = {
        pointer(InputEvent::Type::PointerMove, 524288, 180.0f, 620.5f, InputDevice::Touch, true),
        key(InputEvent::Type::KeyUp, "j"), key(InputEvent::Type::KeyDown, "pad_x")};
    // The negative id must keep its sign, and both events sit in a frame with quiet ones before
    // it.
    r.frames[40].events = {pointer(InputEvent::Type::Hover, 0, 3.0f, 4.0f, InputDevice::Mouse),
                           pointer(InputEvent::Type::PointerUp, -3, 1.0f, 2.0f, InputDevice::Pad)};
    r.frames[41].events = {key(InputEvent::Type::FocusLost, "")};
    for (std::size_t i = 100; i < 160; ++i) {
        r.frames[i].padHorizontal = -0.75f; // the stick held left for a second
    }
    // This splits the quiet stretch after the stick is released into frames 160 to 199 and 201 to
    // 299, so a run must end where only the time differs.
    r.frames[200].frameTime = 0.0213f; // a slow frame in a window
    return r;
}

// Floats are compared exactly, with no tolerance. A failed ASSERT leaves only this function, so
// the calling test still goes on to its next check.
void expectSame(const Replay& a, const Replay& b) {
    EXPECT_EQ(a.rules, b.rules);
    EXPECT_EQ(a.scene, b.scene);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.elapsed, b.elapsed);
    EXPECT_EQ(a.frameCount, b.frameCount);
    EXPECT_EQ(a.physicsCarry, b.physicsCarry);
    // The loop indexes b by a's count, so unequal sizes must stop here before it reads past the
    // end.
    ASSERT_EQ(a.store.size(), b.store.size());
    for (std::size_t i = 0; i < a.store.size(); ++i) {
        EXPECT_EQ(a.store[i].key, b.store[i].key);
        EXPECT_EQ(a.store[i].kind, b.store[i].kind);
        EXPECT_EQ(a.store[i].intValue, b.store[i].intValue);
        EXPECT_EQ(a.store[i].floatValue, b.store[i].floatValue);
        EXPECT_EQ(a.store[i].stringValue, b.store[i].stringValue);
    }
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (std::size_t i = 0; i < a.frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(a.frames[i].frameTime, b.frames[i].frameTime);
        EXPECT_EQ(a.frames[i].padHorizontal, b.frames[i].padHorizontal);
        ASSERT_EQ(a.frames[i].events.size(), b.frames[i].events.size());
        for (std::size_t j = 0; j < a.frames[i].events.size(); ++j) {
            const InputEvent& x = a.frames[i].events[j];
            const InputEvent& y = b.frames[i].events[j];
            EXPECT_EQ(x.type, y.type);
            EXPECT_EQ(x.key, y.key);
            EXPECT_EQ(x.device, y.device);
            EXPECT_EQ(x.synthetic, y.synthetic);
            // Keys and a lost focus have no meaningful pointer id or position, so the format is
            // free to leave them out.
            if (x.type != InputEvent::Type::KeyDown && x.type != InputEvent::Type::KeyUp &&
                x.type != InputEvent::Type::FocusLost) {
                EXPECT_EQ(x.pointerId, y.pointerId);
                EXPECT_EQ(x.position.x, y.position.x);
                EXPECT_EQ(x.position.y, y.position.y);
            }
        }
    }
}

// The limit of 260 bytes is below the 300 frames, so even a single byte for each frame would fail
// it.
TEST(ReplayFileTest, WhatIsWrittenIsReadBackExactlyAndQuietFramesCostLittle) {
    const Replay replay = sample();
    const std::string bytes = engine::encodeReplay(replay);
    Replay back;
    std::string error;
    ASSERT_TRUE(engine::decodeReplay(bytes, "1.4.0", back, error)) << error;
    expectSame(replay, back);
    // 300 frames, nearly all quiet: a few hundred bytes, not one record a frame.
    EXPECT_LT(bytes.size(), 260u);
}

// Each case must fail, give a reason containing its text, and leave the output replay as it was.
TEST(ReplayFileTest, DamagedForeignOrOversizedBytesAreRefusedWithAReason) {
    const std::string good = engine::encodeReplay(sample());
    std::string flipped = good;
    // Flips a single bit in the middle and keeps the length, so the size alone cannot give the
    // damage away.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x10);
    struct Case {
        const char* what;
        std::string bytes;
        std::string rules;
        const char* says;
    };
    // The first case passes intact bytes and changes only the version asked for; the message must
    // name the file's own version. The last is 5 MiB of one letter and must be refused for its
    // size.
    const Case cases[] = {
        {"another version", good, "1.5.0", "version 1.4.0"},
        {"a byte changed", flipped, "1.4.0", "damaged"},
        {"cut short", good.substr(0, good.size() - 9), "1.4.0", "damaged"},
        {"empty", "", "1.4.0", "not a replay"},
        {"another file", "PK\x03\x04 and more bytes of a zip", "1.4.0", "not a replay"},
        {"far too large", std::string(5u << 20, 'B'), "1.4.0", "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Replay out;
        // A marker: had a refused decode written into its output, this name would be gone.
        out.scene = "untouched";
        std::string error;
        EXPECT_FALSE(engine::decodeReplay(c.bytes, c.rules, out, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(out.scene, "untouched");
    }
}

TEST(ReplayFileTest, TheShelfKeepsTheNewestFewAndReadsThemBack) {
    testing_support::TempFolder dir;
    engine::ReplayShelf shelf(dir.path() / "replays", 3);
    std::string error;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        Replay r = sample();
        r.seed = seed;
        ASSERT_TRUE(shelf.keep(r, error)) << error;
    }
    // Five were kept with room for three, so seeds 5, 4 and 3 remain: file(1) holds 6 - 1 = 5 and
    // file(3) holds 6 - 3 = 3.
    for (std::size_t n = 1; n <= 3; ++n) {
        Replay back;
        ASSERT_TRUE(engine::readReplayFile(shelf.file(n), "1.4.0", back, error)) << error;
        EXPECT_EQ(back.seed, 6 - n); // the newest first
    }
    EXPECT_FALSE(std::filesystem::exists(shelf.file(4)));

    // A file refused names itself.
    std::ofstream(dir.path() / "bad.bbreplay") << "BBRP nonsense";
    // The temporary stream above closes at the end of its own statement, so the text is on disk
    // before it is read here.
    Replay back;
    EXPECT_FALSE(engine::readReplayFile(dir.path() / "bad.bbreplay", "1.4.0", back, error));
    EXPECT_NE(error.find("bad.bbreplay"), std::string::npos) << error;
}

} // namespace
