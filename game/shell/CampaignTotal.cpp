#include "game/shell/CampaignTotal.h"

#include "engine/storage/Store.h"
#include "game/shell/PrefKeys.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace game {

float CampaignTotal::wonSeconds(const engine::Store& store) {
    float sum = 0.0f;
    for (const FloatKey& key : keys::kFightKeys) {
        if (!prefs::has(store, key) || !(prefs::get(store, key) > 0.0f)) {
            break;
        }
        sum += prefs::get(store, key);
    }
    return sum;
}

std::string CampaignTotal::text(float seconds) {
    // Times come from the store, which anything may have written: a value that is not a
    // number, or that no whole number of seconds can hold, shows as zero or as the largest.
    constexpr double kLargest = 9.0e15;
    double t = std::isnan(seconds) ? 0.0 : static_cast<double>(seconds);
    t = std::fmin(std::fmax(t, -kLargest), kLargest);
    const auto whole = static_cast<std::int64_t>(t);
    const std::int64_t hours = whole / 3600;
    const auto rest = static_cast<std::int64_t>(std::fmod(t, 3600.0));
    const std::int64_t minutes = rest / 60;
    const std::int64_t secs = rest % 60;
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(secs));
    return text;
}

} // namespace game
