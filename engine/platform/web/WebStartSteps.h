// The start in steps on a browser: each step in a task of its own, so that the page draws and
// takes input between them instead of freezing for the whole start.
#pragma once

#include "engine/platform/PlatformSetup.h"

#include <vector>

namespace engine {

/// Runs the first step in a task of its own and each next one in a later task, once the one
/// before it has returned true; returns at once. A step that returns false ends the start, and
/// the page is told it failed (Module.bbWeb.startFailed).
void runWebStartSteps(std::vector<StartStep> steps);

} // namespace engine
