#pragma once

#include "AudioBuffer.h"

namespace bb::audio {

/// Sets a rendered clip's level by its loudness rather than its loudest sample, so music,
/// effects and voices sit where the mix wants them: the clip is scaled to `lufs`, but its true
/// peak never passes `peakCap`. Without `saturate` a clip whose peaks would pass the cap
/// stays quieter than `lufs`; with it the peaks above 60 % of the cap are bent softly under
/// the cap until the clip reaches `lufs` (for hits and voices, whose short peaks stand far
/// above their body). Returns the loudness reached.
double levelTo(AudioBuffer& buffer, double lufs, double peakCap, int sampleRate, bool saturate);

} // namespace bb::audio
