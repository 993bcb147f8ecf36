#include "engine/platform/StopSignals.h"

#include "engine/core/EngineContext.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"

#include <csignal>
#include <string>

namespace engine {
namespace {

// Written by the handler, read by the frame loop: the only thing a handler may safely touch.
volatile std::sig_atomic_t received = 0;

extern "C" void noteStopSignal(int signal) {
    received = signal;
}

const char* signalName(int signal) {
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

class StopSignalWatch : public EngineSystem {
  public:
    void beginFrame(EngineContext& context) override {
        const int signal = stopSignalReceived();
        if (signal != 0 && !context.quitRequested()) {
            logInfo(std::string("received ") + signalName(signal) + "; saving and quitting");
            context.requestQuit();
        }
    }
};

} // namespace

void installStopSignals() {
#ifndef __EMSCRIPTEN__
    // A browser tab has no signals: the page's own events end it.
    constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction action = {};
    action.sa_handler = &noteStopSignal;
    sigemptyset(&action.sa_mask);
    // Reset to the default at the first delivery: the second signal of a kind ends the
    // process even if the shutdown hangs. Restarted system calls keep a write in progress
    // from failing with EINTR.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (const int signal : kStopSignals) {
        sigaction(signal, &action, nullptr);
    }
#endif
}

int stopSignalReceived() {
    return static_cast<int>(received);
}

std::unique_ptr<EngineSystem> makeStopSignalWatch() {
    return std::make_unique<StopSignalWatch>();
}

} // namespace engine
