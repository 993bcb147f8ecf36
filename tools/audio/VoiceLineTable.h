#pragma once

#include <string>
#include <vector>

namespace bb::audio {

/// One spoken line: the clip it becomes and the words, which the game also shows as a caption.
struct VoiceLine {
    std::string clip;
    std::string text;
};

/// How one fighter sounds: the speech voice and its pitch and speed, plus their three lines.
struct FighterVoice {
    std::string name;
    std::string voice; // e.g. "en-gb-x-rp+m3"
    int pitch = 50;    // 0..99
    int speed = 165;   // words per minute
    int amplitude = 100; // the speech tool's own level; louder risks clipped peaks
    VoiceLine open;
    VoiceLine win;
    VoiceLine lose;
};

/// The voice-line table, checked against the roster: every fighter in roster order, with
/// clips named "<Name>_open", "<Name>_win" and "<Name>_lose" and speakable settings.
class VoiceLineTable {
  public:
    /// Reads the table and the roster; throws std::runtime_error listing the first problem.
    static VoiceLineTable load(const std::string& linesPath, const std::string& rosterPath);

    const std::vector<FighterVoice>& fighters() const { return fighters_; }

  private:
    std::vector<FighterVoice> fighters_;
};

} // namespace bb::audio
