// The voice lines file (data/voicelines.json): for every fighter its name and, per kind of line
// ("open", "win", "lose"), the clip that says it and the text it says. The fight's captions
// find a line by its clip's name. The file also holds how each voice is spoken, which only the
// voice generator reads.
#pragma once

#include <map>
#include <string>

namespace game {

class VoiceLines {
  public:
    struct Line {
        std::string speaker;
        std::string text;
    };

    /// Reads the file's text into lines by clip name. False with `error` naming `label` and
    /// the JSON path of the fault if any value the captions read has the wrong kind; then
    /// `out` is left empty.
    static bool parse(const std::string& text, const std::string& label,
                      std::map<std::string, Line>& out, std::string& error);
};

} // namespace game
