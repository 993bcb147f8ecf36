// Stopping the game from outside (a terminal's Ctrl+C, `kill`, a closed terminal, a session
// that ends): SIGINT, SIGTERM and SIGHUP ask the game to quit, as the window's close button
// does, instead of ending the process where it stands. The run loop then ends after the frame
// in hand, and everything shuts down the usual way: what the store still holds is committed,
// the store and the audio device are closed, and the process exits 0.
#pragma once

#include <memory>

namespace engine {

class EngineSystem;

/// Catches the three signals from now on. The handler only takes note; a second signal of
/// the same kind, while the first is still being handled, ends the process as it would have
/// without this (for a shutdown that hangs). Nothing in a browser, which sends none.
void installStopSignals();

/// The signal that asked the game to stop since installStopSignals, or 0.
int stopSignalReceived();

/// The frame system that turns a received signal into the engine's quit request, at the
/// start of the next frame.
std::unique_ptr<EngineSystem> makeStopSignalWatch();

} // namespace engine
