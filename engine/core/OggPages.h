// The little of the Ogg container the asset library reads itself: the first page (which
// codec, what rate, how many channels) and the last whole page (how long), so a clip's length
// is known without setting up its decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

/// The largest an Ogg page can be: a 27-byte header, 255 lacing values, 255 * 255 body bytes.
constexpr std::size_t kMaxOggPageBytes = 27 + 255 + 255 * 255;

/// What the first packet of a Vorbis stream says.
struct VorbisIdentification {
    int sampleRate = 0;
    int channels = 0;
    std::uint32_t serial = 0; ///< the stream's id, which every later page repeats
};

/// Reads the first page of an Ogg file from `bytes` (its first few hundred bytes are enough).
/// False with `why` set if it is not an Ogg page that starts a Vorbis stream.
bool readVorbisIdentification(const unsigned char* bytes, std::size_t size,
                              VorbisIdentification& out, std::string& why);

/// The granule position (for Vorbis: the frames decoded by the end of the page) of the last
/// page of stream `serial` in `bytes` that is whole and whose checksum holds, or -1 if there is
/// none. Pages cut short or damaged are passed over, so a clip counts only what it still holds.
std::int64_t lastGranulePosition(const unsigned char* bytes, std::size_t size,
                                 std::uint32_t serial);

/// Checks the comment header (the stream's second packet) of the Vorbis stream that `bytes`
/// (a whole file) holds: every length in it must fit inside the packet. The decoder trusts
/// those lengths, and a damaged one would make it write outside what it allocated. False with
/// `why` set if the packet is missing, cut short or its lengths do not fit.
bool checkVorbisComments(const unsigned char* bytes, std::size_t size, std::string& why);

/// The checksum every Ogg page carries (CRC-32, polynomial 0x04c11db7, unreflected), over
/// `size` bytes with the page's own checksum field taken as zero.
std::uint32_t oggChecksum(const unsigned char* page, std::size_t size);

} // namespace engine
