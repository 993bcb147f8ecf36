#include "engine/platform/web/WebStartSteps.h"

#include <emscripten.h>
#include <memory>
#include <utility>

namespace engine {
namespace {

// clang-format off
EM_JS(void, bb_web_start_failed, (), {
    if (Module.bbWeb && Module.bbWeb.startFailed) Module.bbWeb.startFailed();
});
// clang-format on

struct Steps {
    std::vector<StartStep> steps;
    std::size_t next = 0;
};

/// One step, then the next one queued behind whatever the page has waiting (a timer of no
/// delay: the page's input, its drawing and its own callbacks come first).
void runStep(void* arg) {
    auto* pending = static_cast<Steps*>(arg);
    const std::size_t at = pending->next++;
    const bool last = pending->next == pending->steps.size();
    // The last step (the frames handed to the page) may never return: nothing of the list is
    // needed after it, so it goes first.
    StartStep step = std::move(pending->steps[at]);
    if (last) {
        delete pending;
        pending = nullptr;
    }
    if (!step()) {
        delete pending;
        bb_web_start_failed();
        return;
    }
    if (pending) {
        emscripten_async_call(&runStep, pending, 0);
    }
}

} // namespace

void runWebStartSteps(std::vector<StartStep> steps) {
    if (steps.empty()) {
        return;
    }
    emscripten_async_call(&runStep, new Steps{std::move(steps)}, 0);
}

} // namespace engine
