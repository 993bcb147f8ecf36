// The input snapshot's answers about who is playing: a game pad pulled out in the middle of a
// fight lets go of what it held and nothing else, and key or pad play is seen as such.
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace {

using Type = engine::InputEvent::Type;

TEST(Input, PullingThePadLetsGoOfItsButtonsAndStickButNotTheKeyboard) {
    engine::Input input;
    input.queue({Type::KeyDown, 0, {}, "pad_rightshoulder"});
    input.queue({Type::KeyDown, 0, {}, "L"});
    input.setPadHorizontal(-1.0f);
    input.beginFrame();
    ASSERT_TRUE(input.keyHeld("pad_rightshoulder"));
    ASSERT_FLOAT_EQ(input.axis("Horizontal"), -1.0f);
    EXPECT_TRUE(input.keysOrPadActive());

    input.releasePad();
    input.beginFrame();
    EXPECT_FALSE(input.keyHeld("pad_rightshoulder"));
    EXPECT_TRUE(input.keyReleased("pad_rightshoulder"));
    EXPECT_TRUE(input.keyHeld("l")) << "the keyboard's block stays held";
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.0f);
    EXPECT_FALSE(input.keysOrPadActive()) << "keys held from earlier frames are not new play";
}

} // namespace
