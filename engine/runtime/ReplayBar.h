// What a watched replay shows over the fight, and where: a "REPLAY" tag, so nobody takes it
// for a fight under way, and three controls (pause or play, the speed, back). It belongs to no
// scene, so the fight's objects and their dump are the same watched as played. Touch and the
// mouse press a control where it is drawn; the keys and the pad move a focus along the
// controls and press the focused one, as on every screen of the game.
#pragma once

#include "engine/core/ScreenRect.h"
#include "engine/input/Input.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Painter;
struct Screen;

class ReplayBar {
  public:
    enum class Control { PlayPause, Speed, Back };
    static constexpr std::size_t kControls = 3;

    /// What the controls say: paused or playing, the speed, and whether the replay is over
    /// (the first control then plays it again).
    struct Shown {
        bool paused = false;
        int speed = 1;
        bool ended = false;
        bool skipping = false;
    };

    /// The watcher's input of one frame, in the order it came: the controls it pressed.
    std::vector<Control> read(const std::vector<InputEvent>& events, const Screen& screen);
    void draw(Painter& painter, const Screen& screen, const Shown& shown) const;

    /// Where a control is drawn on `screen`.
    static ScreenRect place(Control control, const Screen& screen);
    /// Where the tag is drawn.
    static ScreenRect tagPlace(const Screen& screen);
    /// The control under `point`, if any.
    static std::optional<Control> at(Vec2 point, const Screen& screen);

    std::size_t focused() const { return focus_; }
    bool focusShown() const { return focusShown_; }

  private:
    std::size_t focus_ = 0;
    bool focusShown_ = false;
    std::optional<Control> hover_;
    /// The control each held pointer went down on.
    std::map<int, Control> pressed_;
};

} // namespace engine
