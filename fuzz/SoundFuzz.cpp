// Sound clip loading: any bytes as a clip's file, read as the asset library reads it (the
// format from the first bytes, the length from the header) and then decoded to the end.
#include "FuzzTarget.h"
#include "engine/core/SoundFile.h"

#include <sstream>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = fuzzing::text(data, size);
    std::istringstream in(bytes);
    engine::SoundInfo info;
    std::string why;
    if (!engine::readSoundInfo(in, info, why)) {
        return 0;
    }
    auto decoder = engine::SoundDecoder::open(bytes, info, why);
    if (!decoder) {
        return 0;
    }
    // In pieces of a frame's worth, as the sound device asks for them.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames) * info.channels);
    std::uint32_t done = 0;
    while (done < info.frames) {
        const std::uint32_t got =
            decoder->read(samples.data() + static_cast<std::size_t>(done) * info.channels,
                          std::min<std::uint32_t>(735, info.frames - done));
        if (got == 0) {
            break;
        }
        done += got;
    }
    return 0;
}
