// WAV loading: any bytes as a clip's file, its header read and its samples loaded.
#include "FuzzTarget.h"
#include "engine/core/WavFile.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(fuzzing::text(data, size));
    engine::WavFormat format;
    std::string why;
    if (engine::readWavFormat(in, format, why)) {
        std::vector<std::int16_t> samples;
        engine::readWavSamples(in, format, samples);
    }
    return 0;
}
