/*
 * Reads just enough of an Ogg file held in memory to learn a Vorbis stream's format, vet its
 * comment header and find its final position, without decoding audio. The three readers accept a
 * page only through isPageStart, which also establishes that the fixed header can be read. The
 * comment check walks forward, with firstPackets joining segments into packets, while the search
 * for the final position walks backward and accepts a page only once oggChecksum agrees. Only the
 * checksum table outlives a call.
 */
#include "engine/core/OggPages.h"

#include <array>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kHeaderBytes = 27;
constexpr std::size_t kChecksumAt = 22;

std::uint32_t little32(const unsigned char* p) {
    // Each byte is widened before it is shifted, since a byte of 0x80 or more moved up 24 bits
    // would not fit a signed int. Bytes 01 02 00 00 give 513.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

std::uint64_t little64(const unsigned char* p) {
    return std::uint64_t(little32(p)) | (std::uint64_t(little32(p + 4)) << 32);
}

bool isPageStart(const unsigned char* p, std::size_t left) {
    // The length test comes first, so neither the compare nor a caller's later read of header
    // bytes 0 to 26 runs past the data.
    return left >= kHeaderBytes && std::memcmp(p, "OggS", 4) == 0 && p[4] == 0;
}

const std::array<std::uint32_t, 256>& checksumTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            // Each entry is the effect of pushing one byte through the CRC bit by bit. For i = 1,
            // seven shifts bring the bit to the top and the eighth drops it and applies the
            // polynomial, so t[1] is 0x04c11db7.
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) {
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            }
            t[i] = r;
        }
        return t;
    }();
    return table;
}

/// The first `count` packets of the stream that starts the file, joined across pages. Fewer if
/// the pages end or break off first.
std::vector<std::vector<unsigned char>> firstPackets(const unsigned char* bytes, std::size_t size,
                                                     std::size_t count) {
    // The last element is the packet still being gathered, so the finished ones number size() - 1.
    // With count = 2, both loops stop when the size reaches 3.
    std::vector<std::vector<unsigned char>> packets(1);
    std::size_t at = 0;
    while (packets.size() <= count && isPageStart(bytes + at, size - at)) {
        const unsigned char* page = bytes + at;
        const std::size_t lacing = page[26];
        if (kHeaderBytes + lacing > size - at) {
            break;
        }
        const unsigned char* body = page + kHeaderBytes + lacing;
        std::size_t offset = 0;
        for (std::size_t i = 0; i < lacing && packets.size() <= count; ++i) {
            const std::size_t segment = page[kHeaderBytes + i];
            // A segment running past the data drops the unfinished packet and returns only those
            // completed before it.
            if (body + offset + segment > bytes + size) {
                return {packets.begin(), packets.end() - 1};
            }
            packets.back().insert(packets.back().end(), body + offset, body + offset + segment);
            offset += segment;
            // A 300-byte packet is laced 255, 45. One of 510 bytes needs 255, 255, 0, where the
            // empty segment is what ends it. If a page's last value is 255, the packet goes on in
            // the next page.
            if (segment < 255) { // a lacing value under 255 ends the packet
                packets.emplace_back();
            }
        }
        // The offset covers the whole body unless the inner loop stopped early, and then the outer
        // condition ends the walk as well.
        at += kHeaderBytes + lacing + offset;
    }
    packets.pop_back(); // the one being gathered is unfinished
    return packets;
}

} // namespace

std::uint32_t oggChecksum(const unsigned char* page, std::size_t size) {
    const auto& table = checksumTable();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // The field is skipped because the stored checksum was computed with these four bytes at
        // zero. A page can therefore be checked in place, without a copy.
        const bool inField = i >= kChecksumAt && i < kChecksumAt + 4;
        const unsigned char byte = inField ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

bool readVorbisIdentification(const unsigned char* bytes, std::size_t size,
                              VorbisIdentification& out, std::string& why) {
    out = VorbisIdentification{};
    // Bit 0x02 of the flags marks the page that begins a stream, so a page from the middle of one
    // is refused.
    if (!isPageStart(bytes, size) || (bytes[5] & 0x02) == 0) {
        why = "not an Ogg stream";
        return false;
    }
    // The body follows one lacing byte per segment. With a single segment, the packet starts at
    // byte 28.
    const std::size_t packet = kHeaderBytes + bytes[26];
    // The identification packet is 30 bytes: type 1, "vorbis", version, channels, rate, ...
    if (size >= packet + 8 && std::memcmp(bytes + packet, "OpusHead", 8) == 0) {
        why = "an Ogg Opus stream (only Ogg Vorbis is played)";
        return false;
    }
    if (size < packet + 30) {
        why = "the first page is cut short";
        return false;
    }
    if (bytes[packet] != 1 || std::memcmp(bytes + packet + 1, "vorbis", 6) != 0 ||
        little32(bytes + packet + 7) != 0) {
        why = "an Ogg stream that is not Vorbis";
        return false;
    }
    out.channels = bytes[packet + 11];
    const std::uint32_t rate = little32(bytes + packet + 12);
    // A rate that does not fit an int is reported as 0 instead of turning negative.
    out.sampleRate = rate > 0x7FFFFFFFu ? 0 : static_cast<int>(rate);
    out.serial = little32(bytes + 14);
    return true;
}

bool checkVorbisComments(const unsigned char* bytes, std::size_t size, std::string& why) {
    const auto packets = firstPackets(bytes, size, 2);
    if (packets.size() < 2) {
        why = "the Vorbis headers are cut short";
        return false;
    }
    const std::vector<unsigned char>& comments = packets[1];
    // Skips the type byte and the six letters of "vorbis", which are verified below before the
    // first string is read.
    std::size_t at = 7;
    // A length of 32 bits followed by that many bytes, inside the packet.
    auto skipString = [&]() {
        if (at + 4 > comments.size()) {
            return false;
        }
        const std::uint32_t length = little32(comments.data() + at);
        at += 4;
        // Comparing with what remains, instead of adding length to the position, avoids any
        // overflow from a huge length.
        if (length > comments.size() - at) {
            return false;
        }
        at += length;
        return true;
    };
    // The order matters: the size test guards the fixed bytes, then skipString steps over the
    // vendor string, and only then is there a known place for the four-byte comment count.
    if (comments.size() < 7 || comments[0] != 3 ||
        std::memcmp(comments.data() + 1, "vorbis", 6) != 0 || !skipString() ||
        at + 4 > comments.size()) {
        why = "damaged Vorbis comments";
        return false;
    }
    const std::uint32_t count = little32(comments.data() + at);
    at += 4;
    // Each comment takes at least its four length bytes: a count past that is damage.
    if (count > (comments.size() - at) / 4) {
        why = "damaged Vorbis comments";
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!skipString()) {
            why = "damaged Vorbis comments";
            return false;
        }
    }
    // One byte must remain after the last comment, with its lowest bit set: the framing bit that
    // closes the header.
    if (at >= comments.size() || (comments[at] & 1) == 0) {
        why = "damaged Vorbis comments";
        return false;
    }
    return true;
}

std::int64_t lastGranulePosition(const unsigned char* bytes, std::size_t size,
                                 std::uint32_t serial) {
    // Starts at the last offset where a full header fits and tries every byte down to 0. With 100
    // bytes the first try is offset 73; under 27 bytes the loop does not run.
    for (std::size_t at = size >= kHeaderBytes ? size - kHeaderBytes + 1 : 0; at-- > 0;) {
        const unsigned char* page = bytes + at;
        const std::size_t left = size - at;
        if (!isPageStart(page, left) || little32(page + 14) != serial) {
            continue;
        }
        const std::size_t lacing = page[26];
        if (kHeaderBytes + lacing > left) {
            continue;
        }
        std::size_t body = 0;
        for (std::size_t i = 0; i < lacing; ++i) {
            body += page[kHeaderBytes + i];
        }
        const std::size_t whole = kHeaderBytes + lacing + body;
        // The size test must precede the checksum, which reads the whole page. The checksum also
        // rejects "OggS" turning up by chance inside audio data.
        if (whole > left || oggChecksum(page, whole) != little32(page + kChecksumAt)) {
            continue;
        }
        // -1 marks a page on which no packet ends; any other negative value is damage.
        const auto granule = static_cast<std::int64_t>(little64(page + 6));
        if (granule >= 0) {
            return granule;
        }
    }
    return -1;
}

} // namespace engine
