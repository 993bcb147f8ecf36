// WAV headers that lie: sizes come from what the file holds, impossible formats are refused
// with their reason, and a refused clip stays in the library as silence so its scene loads.
#include "engine/core/WavFile.h"

#include "engine/core/Assets.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// The tables below fill this by position, so the order of the fields matters. The defaults agree
// with each other: 2 channels of 2 bytes make a block of 4. Nothing keeps the fields in step,
// which is how a test builds a header that lies.
struct Header {
    std::uint16_t format = 1;
    std::uint16_t channels = 2;
    std::uint32_t rate = 44100;
    std::uint16_t blockAlign = 4;
    std::uint16_t bits = 16;
    std::uint32_t dataSize = 0; ///< what the data chunk claims
    std::size_t dataBytes = 0;  ///< what follows it really
};

// WAV numbers are little-endian. Shifting writes the lowest byte first on any host, so 16 becomes
// 10 00 00 00 in hex.
void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}
void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

// The header comes to 44 bytes: 12 for RIFF and WAVE, 8 + 16 for the format chunk and 8 for the
// start of the data chunk. The values go in unchecked.
std::string wav(const Header& h) {
    std::string out = "RIFF";
    put32(out, 0xFFFFFFFFu); // the RIFF size is never read: it lies as often as not
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, h.format);
    put16(out, h.channels);
    put32(out, h.rate);
    // The byte rate is derived, so it agrees with the rate and block size even when those are
    // impossible: 44100 * 4 gives 176400.
    put32(out, h.rate * h.blockAlign);
    put16(out, h.blockAlign);
    put16(out, h.bits);
    out += "data";
    put32(out, h.dataSize);
    // The length written here is dataBytes, whatever dataSize claimed just before. Even bytes are
    // 0x34 and odd ones 0x12, so each little-endian sample reads as 0x1234, and swapped bytes
    // would show as 0x3412.
    for (std::size_t i = 0; i < h.dataBytes; ++i) {
        out += static_cast<char>(i & 1 ? 0x12 : 0x34);
    }
    return out;
}

TEST(WavFile, SizesComeFromWhatTheFileHoldsNotFromWhatTheHeaderClaims) {
    // The expected frames are the smaller of claimed and held bytes, divided by the block size:
    // 400 / 4 is 100, 10 / 2 is 5 and 6 / 2 is 3.
    const struct {
        const char* what;
        Header header;
        std::uint32_t frames;
    } cases[] = {
        {"honest", {1, 2, 44100, 4, 16, 400, 400}, 100},
        {"claims 4 GB, holds 400 bytes", {1, 2, 44100, 4, 16, 0xFFFFFFF0u, 400}, 100},
        {"claims 2 GB, mono", {1, 1, 22050, 2, 16, 0x80000000u, 10}, 5},
        {"claims less than it holds", {1, 1, 8000, 2, 16, 6, 400}, 3},
    };
    for (const auto& c : cases) {
        std::istringstream in(wav(c.header));
        engine::WavFormat format;
        std::string why;
        ASSERT_TRUE(engine::readWavFormat(in, format, why)) << c.what << ": " << why;
        EXPECT_EQ(format.frames, c.frames) << c.what;
        std::vector<std::int16_t> samples;
        // The samples are read from the same stream, using the format that the call above filled
        // in, so the two calls must stay in this order.
        ASSERT_TRUE(engine::readWavSamples(in, format, samples)) << c.what;
        EXPECT_EQ(samples.size(), c.frames * format.channels) << c.what;
        EXPECT_EQ(samples[0], 0x1234) << c.what << ": little-endian samples";
    }
}

TEST(WavFile, ImpossibleFormatsAreRefusedWithTheirReason) {
    // Apart from the fault it is there for, a row is kept consistent, so that the reason given is
    // the one meant. Six channels come with blocks of 12 bytes, for instance, and 8-bit stereo
    // with blocks of 2. Only the fifth row breaks the block size itself, with 2 bytes where 2
    // channels of 16 bits need 4.
    const struct {
        Header header;
        const char* reason;
    } cases[] = {
        {{1, 2, 1, 4, 16, 400, 400}, "a sample rate of 1 Hz"},
        {{1, 2, 4000000, 4, 16, 400, 400}, "a sample rate of 4000000 Hz"},
        {{1, 0, 44100, 0, 16, 400, 400}, "0 channels"},
        {{1, 6, 44100, 12, 16, 400, 400}, "6 channels"},
        {{1, 2, 44100, 2, 16, 400, 400}, "in blocks of 2 bytes"},
        {{1, 2, 44100, 2, 8, 400, 400}, "not 16-bit PCM"},
        {{3, 2, 44100, 8, 32, 400, 400}, "not 16-bit PCM (format 3"},
    };
    for (const auto& c : cases) {
        std::istringstream in(wav(c.header));
        engine::WavFormat format;
        std::string why;
        EXPECT_FALSE(engine::readWavFormat(in, format, why)) << c.reason;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    // The last text keeps 30 of the 44 header bytes and so ends 10 bytes into the 16 of the format
    // chunk.
    for (const std::string& text :
         {std::string("RIFF"), std::string("RIFF\4\0\0\0WAVEfmt \xff\xff"),
          wav({}).substr(0, 30)}) {
        std::istringstream in(text);
        engine::WavFormat format;
        std::string why;
        EXPECT_FALSE(engine::readWavFormat(in, format, why)) << "cut short: " << text.size();
    }
}

TEST(WavFile, ARefusedClipStaysInTheLibraryAsSilenceWithOneLogLine) {
    testing_support::TempFolder dir;
    std::filesystem::create_directories(dir.path() / "voice");
    std::ofstream(dir.path() / "voice" / "liar.wav", std::ios::binary)
        << wav({1, 1, 1, 2, 16, 0xFFFFFFF0u, 100});
    std::ofstream(dir.path() / "voice" / "huge_claim.wav", std::ios::binary)
        << wav({1, 1, 44100, 2, 16, 0xFFFFFFF0u, 88200});
    // The capture starts before the library is built, so a line logged during indexing is counted
    // as well.
    testing_support::LogCapture log;
    engine::Assets assets(dir.path());

    const engine::AudioClip* liar = assets.clip("liar");
    ASSERT_NE(liar, nullptr) << "a scene that names the clip still loads";
    EXPECT_EQ(liar->length(), 0.0f) << "a refused clip is silent and ends at once";
    EXPECT_TRUE(assets.loadSamples(*liar));
    EXPECT_TRUE(liar->samples.empty());
    // One line for the whole folder also shows that loading the refused clip added none, and that
    // the overstated size of the other file is not reported.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("liar.wav: a sample rate of 1 Hz"), 1) << log.lines()[0];

    const engine::AudioClip* claim = assets.clip("huge_claim");
    ASSERT_NE(claim, nullptr);
    EXPECT_FLOAT_EQ(claim->length(), 1.0f) << "one second really held, not 13 hours claimed";
    ASSERT_TRUE(assets.loadSamples(*claim));
    // The file holds 88200 bytes of 2-byte mono frames, which makes 44100 samples.
    EXPECT_EQ(claim->samples.size(), 44100u);
}

} // namespace
