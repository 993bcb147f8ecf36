// Everything an audio backend builds on: the mixer interface it implements, the voice list
// it receives every frame, and the silent headless mixer it replaces. A device backend is
// installed with `engine.system<AudioSystem>()->setMixer(...)`.
#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioMixer.h"
