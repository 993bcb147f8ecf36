// The built clips as the game reads them: compressed, told apart by their bytes rather than
// their names, as long as their headers say without decoding, decoded a piece at a time to the
// same samples as in one go, and a damaged or cut-off file plays what it holds and silence
// after it, with one line naming the file.
#include "engine/core/SoundFile.h"

#include "engine/core/Assets.h"
#include "support/LogCapture.h"
#include "support/ShippedRoster.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Reads the raw file with no text translation, since one altered byte would spoil the decoding. A
// file that cannot be opened gives an empty string, not an error.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The streambuf iterator is what keeps whitespace bytes; a formatted istream_iterator would
    // skip them.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The whole clip decoded at once, straight from the decoder.
std::vector<std::int16_t> decodeAll(const std::string& bytes, const engine::SoundInfo& info) {
    std::string why;
    auto decoder = engine::SoundDecoder::open(bytes, info, why);
    // A check that does not stop the helper, because ASSERT only works in functions returning
    // void. A null decoder therefore has to be handled below, where it yields an empty result.
    EXPECT_TRUE(decoder) << why;
    // The buffer has 4096 frames more than the header promises, so a decoder that delivers too
    // much shows up in the returned size. With 1000 stereo frames there is room for 5096 * 2 =
    // 10192 samples, and a correct decode is then trimmed to 2000.
    std::vector<std::int16_t> out(static_cast<std::size_t>(info.frames + 4096) * info.channels);
    const std::uint32_t got = decoder ? decoder->read(out.data(), info.frames + 4096) : 0;
    out.resize(static_cast<std::size_t>(got) * info.channels);
    return out;
}

/// The longest built voice line: a real clip of a few pages, small enough to cut up many ways.
fs::path longestVoiceLine() {
    fs::path longest;
    for (const auto& entry : fs::directory_iterator(testing_support::builtAssets() / "voice")) {
        // Longest means most bytes, not most seconds. The empty test must come first, because
        // file_size throws on an empty path. An empty folder returns an empty path.
        if (longest.empty() || entry.file_size() > fs::file_size(longest)) {
            longest = entry.path();
        }
    }
    return longest;
}

TEST(SoundFile, EveryBuiltClipIsVorbisAndItsHeaderLengthIsWhatItDecodesTo) {
    int clips = 0;
    for (const char* folder : {"sound", "voice"}) {
        for (const auto& entry : fs::directory_iterator(testing_support::builtAssets() / folder)) {
            const std::string bytes = bytesOf(entry.path());
            std::istringstream in(bytes);
            engine::SoundInfo info;
            std::string why;
            ASSERT_TRUE(engine::readSoundInfo(in, info, why)) << entry.path() << ": " << why;
            EXPECT_EQ(info.format, engine::SoundFormat::OggVorbis) << entry.path();
            EXPECT_EQ(decodeAll(bytes, info).size(),
                      static_cast<std::size_t>(info.frames) * info.channels)
                << entry.path() << ": the length the game plays on is the length heard";
            ++clips;
        }
    }
    // Without this count the loops above would pass on empty folders. Four fighters, for example,
    // would need 15 + 4 * 3 = 27 clips.
    EXPECT_EQ(clips, 15 + static_cast<int>(testing_support::shippedRoster().count()) * 3)
        << "effects and songs, and every fighter's three lines";
}

TEST(SoundFile, EverySongDecodesToExactlyItsLoopSoItRepeatsWithoutASeam) {
    const fs::path scores = fs::path(BB_SOURCE_DIR) / "assets" / "audio" / "music";
    for (const auto& entry : fs::directory_iterator(scores)) {
        // The last two arguments make malformed JSON throw and let the score files contain
        // comments.
        const auto song = nlohmann::json::parse(std::ifstream(entry.path()), nullptr, true, true);
        // Beats times seconds per beat: 8 bars of 4 beats at tempo 120 last 8 * 4 * 60 / 120 = 16
        // seconds, which is 705600 frames at 44100 Hz.
        const double seconds = song["bars"].get<double>() * song["beatsPerBar"].get<double>() *
                               60.0 / song["tempo"].get<double>();
        const fs::path clip =
            testing_support::builtAssets() / "sound" / (entry.path().stem().string() + ".ogg");
        engine::SoundInfo info;
        std::string why;
        ASSERT_TRUE(engine::readSoundInfo(clip, info, why)) << clip << ": " << why;
        // Rounded to the nearest frame, because a product a hair under a whole number would lose a
        // frame if truncated.
        EXPECT_EQ(info.frames, static_cast<std::uint32_t>(std::lround(seconds * info.sampleRate)))
            << clip;
    }
}

TEST(SoundFile, TheFormatComesFromTheBytesNotTheName) {
    testing_support::TempFolder dir;
    fs::create_directories(dir.path() / "sound");
    const fs::path ogg = longestVoiceLine();
    fs::copy_file(ogg, dir.path() / "sound" / "named_wav.wav");
    // 8 frames of mono 16-bit PCM at 44100 Hz.
    const char header[] = "RIFF\xff\xff\xff\xffWAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0"
                          "\x88\x58\x01\0\x02\0\x10\0data\x10\0\0\0";
    // The explicit length is needed because the header contains zero bytes, and a plain C string
    // conversion would stop at the first. The minus one drops the literal's own terminator.
    std::string wav(header, sizeof header - 1);
    // The sound data: 16 bytes, as the header's data size says, make 8 frames of two bytes. Each
    // pair of 0x01 bytes reads back as the sample 0x0101.
    wav.resize(wav.size() + 16, '\x01');
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Assets is built on the folder.
    std::ofstream(dir.path() / "sound" / "named_ogg.ogg", std::ios::binary) << wav;
    const engine::Assets assets(dir.path());

    engine::SoundInfo original;
    std::string why;
    ASSERT_TRUE(engine::readSoundInfo(ogg, original, why)) << why;
    const engine::AudioClip* vorbis = assets.clip("named_wav");
    ASSERT_NE(vorbis, nullptr);
    EXPECT_EQ(vorbis->frames, original.frames);
    ASSERT_TRUE(assets.loadSamples(*vorbis));
    EXPECT_EQ(vorbis->readyFrames(), original.frames);

    const engine::AudioClip* pcm = assets.clip("named_ogg");
    ASSERT_NE(pcm, nullptr);
    EXPECT_EQ(pcm->frames, 8u);
    ASSERT_TRUE(assets.loadSamples(*pcm));
    EXPECT_EQ(pcm->samples, std::vector<std::int16_t>(8, 0x0101));
}

TEST(SoundFile, ALongClipIsDecodedAsFarAsAskedAndTheRestLater) {
    const engine::Assets assets(testing_support::builtAssets());
    const engine::AudioClip* song = assets.clip("music_intro_alt");
    ASSERT_NE(song, nullptr);
    // Counted in frames, not samples: 11025 at 44100 Hz, whatever the number of channels.
    const std::uint32_t quarterSecond = song->sampleRate / 4;
    ASSERT_TRUE(assets.loadSamples(*song, quarterSecond));
    // At least, not exactly: decoding may run past the frame asked for.
    EXPECT_GE(song->readyFrames(), quarterSecond);
    EXPECT_LT(song->readyFrames(), song->frames / 10) << "a fraction of the song, not all of it";
    EXPECT_EQ(song->samples.size(), std::size_t(song->frames) * song->channels)
        << "room for every frame from the start, so the buffer never moves while it plays";

    // Each request names the total wanted from the start of the clip, not an addition: at 44100 Hz
    // it goes 11025, 11760, 12495. The loop stops short of the end, so the unlimited call after it
    // has to finish the clip.
    for (std::uint32_t at = quarterSecond; at < song->frames; at += song->sampleRate / 60) {
        ASSERT_TRUE(assets.loadSamples(*song, at)); // a frame's worth at a time, as it plays
    }
    ASSERT_TRUE(assets.loadSamples(*song));
    EXPECT_EQ(song->readyFrames(), song->frames);
    EXPECT_EQ(song->decoder, nullptr) << "the decoder goes once the clip is whole";

    engine::SoundInfo info;
    std::string why;
    ASSERT_TRUE(engine::readSoundInfo(song->file, info, why));
    EXPECT_EQ(song->samples, decodeAll(bytesOf(song->file), info))
        << "piece by piece gives the very samples of one go";
}

TEST(SoundFile, ADamagedClipPlaysWhatItHoldsThenSilenceWithOneLineNamingIt) {
    const std::string whole = bytesOf(longestVoiceLine());
    engine::SoundInfo full;
    std::string why;
    {
        std::istringstream in(whole);
        ASSERT_TRUE(engine::readSoundInfo(in, full, why)) << why;
    }
    std::string scrambled = whole;
    // Changes 400 bytes from a third of the way in. Every one really changes, since b * 7 + 13
    // differs from b by the odd number 6b + 13, never a multiple of 256. The clip must reach at
    // least 400 bytes past its first third.
    for (std::size_t i = whole.size() / 3; i < whole.size() / 3 + 400; ++i) {
        scrambled[i] = static_cast<char>(scrambled[i] * 7 + 13);
    }
    // The first 28 bytes are the Ogg page header with its one-entry segment table, so the Opus
    // signature lands where the Vorbis packet began.
    std::string opus = whole.substr(0, 28) + "OpusHead" + std::string(40, '\0');
    // The comment header's lengths, which the decoder would trust: a count of comments past
    // the packet's end, and a vendor name of -1 bytes.
    const std::size_t comments = whole.find("\x03vorbis");
    ASSERT_NE(comments, std::string::npos);
    // Reads only the lowest of the four length bytes, which is enough while the vendor name is
    // shorter than 256 bytes.
    const auto vendorLength = static_cast<std::uint8_t>(whole[comments + 7]);
    std::string manyComments = whole;
    // With a vendor name of 44 bytes the count sits at comments + 55. The new value is 0x40000000,
    // over a billion comments. The length 4 is required because the literal starts with a zero
    // byte.
    manyComments.replace(comments + 11 + vendorLength, 4, std::string("\0\0\0\x40", 4));
    std::string negativeVendor = whole;
    negativeVendor.replace(comments + 7, 4, std::string(4, '\xff'));
    enum Outcome {
        Refused,         ///< no length at all when the library opens: silent, ends at once
        Unreadable,      ///< its length is known, its samples are refused at the first play
        PlaysWhatItHolds ///< what decodes plays, silence after it
    };
    const struct {
        const char* name;
        std::string bytes;
        Outcome outcome;
    } cases[] = {
        {"cut_in_half", whole.substr(0, whole.size() / 2), PlaysWhatItHolds},
        {"cut_in_the_last_page", whole.substr(0, whole.size() - 10), PlaysWhatItHolds},
        {"scrambled_middle", scrambled, PlaysWhatItHolds},
        {"many_comments", manyComments, Unreadable},
        {"negative_vendor", negativeVendor, Unreadable},
        {"headers_only", whole.substr(0, 4000), Refused},
        {"first_page_only", whole.substr(0, 40), Refused},
        {"opus", opus, Refused},
        {"not_sound", std::string("OggS") + std::string(100, 'x'), Refused},
    };
    testing_support::TempFolder dir;
    fs::create_directories(dir.path() / "voice");
    for (const auto& c : cases) {
        std::ofstream(dir.path() / "voice" / (std::string(c.name) + ".ogg"), std::ios::binary)
            << c.bytes;
    }
    // Capturing must start before Assets is constructed, as refused files are reported then and
    // not when played.
    testing_support::LogCapture log;
    const engine::Assets assets(dir.path());
    // Kept apart because the log is cleared for every case below.
    const std::vector<std::string> indexing = log.lines();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        const engine::AudioClip* clip = assets.clip(c.name);
        ASSERT_NE(clip, nullptr) << "a scene that names it still loads";
        if (c.outcome == Refused) {
            EXPECT_EQ(clip->frames, 0u);
            // A clip of no frames counts as loaded: there is nothing to decode, so this is no
            // failure.
            EXPECT_TRUE(assets.loadSamples(*clip));
            EXPECT_TRUE(clip->samples.empty());
            EXPECT_EQ(std::count_if(indexing.begin(), indexing.end(),
                                    [&](const std::string& line) {
                                        return line.find(std::string(c.name) + ".ogg") !=
                                               std::string::npos;
                                    }),
                      1);
            continue;
        }
        EXPECT_GT(clip->frames, 0u);
        EXPECT_LE(clip->frames, full.frames) << "never longer than the whole clip";
        // The first play is where damage behind a readable length comes to light, so its result is
        // kept and the repeat's is ignored.
        const bool played = assets.loadSamples(*clip);
        assets.loadSamples(*clip); // a second play logs nothing more
        if (c.outcome == Unreadable) {
            EXPECT_FALSE(played);
            EXPECT_TRUE(clip->samples.empty());
            ASSERT_EQ(log.lines().size(), 1u);
        } else {
            EXPECT_TRUE(played);
            EXPECT_EQ(clip->readyFrames(), clip->frames) << "what could not be decoded is silence";
            // At most one, since a damaged clip may also play without any message.
            EXPECT_LE(log.lines().size(), 1u);
        }
        for (const auto& line : log.lines()) {
            EXPECT_NE(line.find(std::string(c.name) + ".ogg"), std::string::npos) << line;
        }
    }
    // The cut halves the bytes, not the frames, and the bit rate can vary, so the limit leaves a
    // margin: a clip of 60000 frames must come out under 45000.
    EXPECT_LT(assets.clip("cut_in_half")->frames, full.frames * 3 / 4)
        << "a cut-off clip is as long as what it still holds";
}

} // namespace
