/*
 * Reads a table of voice lines keyed by clip name at start, then on each update matches the
 * caption to the voice channel. The panel follows whether the channel is playing, while the labels
 * are rewritten only when the channel's play id differs from the one kept in shownRun_.
 */
#include "game/fight/VoiceCaption.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"

namespace game {

void VoiceCaption::start() {
    const auto file = engine().assets().dataFile(linesFile);
    std::string text;
    std::string error;
    // The file is parsed only if it could be read; either failure ends in an empty table and one
    // warning carrying the error text.
    if (!engine::readWholeFileNamed(file, engine::file_limits::kVoiceLines, text, error) ||
        !VoiceLines::parse(text, file.string(), lines_, error)) {
        lines_.clear();
        engine::logOnce("VoiceCaption:" + file.string(), engine::LogLevel::Warning,
                        error + "; the voice lines show no captions");
    }
}

void VoiceCaption::update() {
    engine::AudioSource* channel = voice.get();
    // The clip is part of the test because its name is read further down without another check.
    const bool speaking = channel && channel->clip && channel->isPlaying();
    if (engine::Object* box = panel.get(); box && box->activeSelf() != speaking) {
        box->setActive(speaking);
    }
    // The labels change only when a new line starts.
    if (!speaking || channel->playId() == shownRun_) {
        return;
    }
    // Comparing play ids instead of clip names makes the same clip played twice count as two
    // lines.
    shownRun_ = channel->playId();
    const auto [who, text] = lineOf(channel->clip->name);
    if (engine::Text* label = speaker.get()) {
        label->text = who;
    }
    if (engine::Text* label = caption.get()) {
        label->text = text;
    }
}

std::pair<std::string, std::string> VoiceCaption::lineOf(const std::string& clip) const {
    auto it = lines_.find(clip);
    // A clip that is not listed gives two empty strings, which wipe the previous line's words from
    // the labels.
    return it == lines_.end()
               ? std::pair<std::string, std::string>{}
               : std::pair<std::string, std::string>{it->second.speaker, it->second.text};
}

void VoiceCaption::reflect(engine::TypeBuilder<VoiceCaption> t) {
    t.field("voice", &VoiceCaption::voice)
        .field("panel", &VoiceCaption::panel)
        .field("speaker", &VoiceCaption::speaker)
        .field("caption", &VoiceCaption::caption)
        .field("linesFile", &VoiceCaption::linesFile);
}

} // namespace game
