// The input snapshot's answers about keys and who is playing: key codes looked up once answer
// as the names do, a game pad pulled out in the middle of a fight lets go of what it held and
// nothing else, and key or pad play is seen as such.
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

TEST(Input, KeyCodesAnswerAsTheirNamesDoWithoutCaseAndEdgesLastOneFrame) {
    const engine::KeyCode space = engine::Input::code("space");
    EXPECT_EQ(engine::Input::code("SPACE"), space);
    EXPECT_NE(engine::Input::code("j"), space);

    engine::Input input;
    input.queue({Type::KeyDown, 0, {}, "Space"});
    input.queue({Type::KeyDown, 0, {}, "J"});
    input.queue({Type::KeyUp, 0, {}, "j"}); // a tap within one frame
    input.beginFrame();
    struct Case {
        const char* key;
        bool held, pressed, released;
    };
    const Case firstFrame[] = {{"space", true, true, false},
                               {"j", false, true, true},
                               {"a-key-nobody-pressed", false, false, false}};
    for (const Case& c : firstFrame) {
        SCOPED_TRACE(c.key);
        const engine::KeyCode code = engine::Input::code(c.key);
        EXPECT_EQ(input.keyHeld(code), c.held);
        EXPECT_EQ(input.keyPressed(code), c.pressed);
        EXPECT_EQ(input.keyReleased(code), c.released);
        EXPECT_EQ(input.keyHeld(c.key), c.held);
        EXPECT_EQ(input.keyPressed(c.key), c.pressed);
        EXPECT_EQ(input.keyReleased(c.key), c.released);
    }

    input.beginFrame();
    EXPECT_TRUE(input.keyHeld(space));
    EXPECT_FALSE(input.keyPressed(space)) << "a press is news for one frame only";
    EXPECT_FALSE(input.keyReleased("j"));
    EXPECT_FALSE(input.keysOrPadActive());

    input.releaseAll();
    input.beginFrame();
    EXPECT_FALSE(input.keyHeld(space));
    EXPECT_TRUE(input.keyReleased(space));
    input.queue({Type::KeyDown, 0, {}, "space"});
    input.beginFrame();
    EXPECT_TRUE(input.keyPressed(space)) << "let go by releaseAll, so pressed anew";
}

} // namespace
