/*
 * Replaces the first "{version}" in the text of its own object's label with the build's version,
 * once at start.
 */
#include "game/menus/VersionLabel.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/shell/BuildVersion.h"

#include <string>

namespace game {

void VersionLabel::start() {
    auto* label = object().getComponent<engine::Text>();
    static const std::string kMark = "{version}";
    // A missing Text counts as npos too, so the one check below covers both cases and label is not
    // null after it.
    const auto at = label ? label->text.find(kMark) : std::string::npos;
    if (at == std::string::npos) {
        engine::logWarning("VersionLabel on '" + object().name() +
                           "': no Text with \"{version}\" in it; nothing shown");
        return;
    }
    label->text.replace(at, kMark.size(), buildVersion());
}

} // namespace game
