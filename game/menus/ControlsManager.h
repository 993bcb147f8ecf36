// The controls screen: every action of the fight with its key and its pad button. Pressing a
// key cap (by touch, mouse, keys or pad) waits for the next key; pressing a pad button cap
// waits for the next pad button. The pressed key becomes the action's, and an action that
// had it takes the old one (a swap). Escape, pad B or a touch leaves a wait unchanged; keys
// that walk or work the menus are not taken. Reset puts every binding back to its default.
// Bindings are stored at once (game/shell/ControlBindings.h). The same screen binds the keys of
// the two halves of a shared keyboard for a versus fight (`versus`).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Object;
class Text;
} // namespace engine

namespace game {

class ControlsManager : public engine::Component {
  public:
    /// The labels on the key caps and the pad caps, in action order (jump, attack, special,
    /// block, pause).
    std::vector<engine::Link<engine::Text>> keyLabels;
    std::vector<engine::Link<engine::Text>> padLabels;
    /// Shown while a wait runs; its Text (on it or its first child) says what to press.
    engine::Link<engine::Object> prompt;
    /// The versus keys screen: the first column is the left half of the keyboard's keys, the
    /// second the right half's (a key, not a pad button); a key the other half plays is not
    /// taken. Reset puts both halves back.
    bool versus = false;

    void start() override;
    void update() override;

    /// Wait for the key, or the pad button, of an action (by its place in the list).
    void ListenKey(int action);
    void ListenPad(int action);
    void ResetBtn();

    /// The action a wait runs for, or -1.
    int listening() const { return listening_; }

    static void reflect(engine::TypeBuilder<ControlsManager> t);

  private:
    void listen(int action, bool pad);
    /// Binds the pressed key or pad button; false when it cannot be taken (the wait goes on).
    bool bindOwn(const std::string& name);
    bool bindVersusKey(const std::string& name);
    void stopListening();
    void show();

    int listening_ = -1;
    bool listeningPad_ = false;
    std::uint64_t listenedFrom_ = 0;
};

} // namespace game
