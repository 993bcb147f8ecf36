#include "engine/services/NumberFormat.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace engine {
namespace {

/// Languages whose usual number format writes a decimal comma (ISO 639 codes).
constexpr const char* kCommaLanguages[] = {
    "af", "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi", "fo", "fr",
    "gl", "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "ky", "lb", "lt", "lv", "mk", "mn", "nb",
    "nl", "nn", "no", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tr", "uk", "uz", "vi"};

/// Regions where such a language writes a decimal point after all.
constexpr const char* kPointRegions[] = {"de_CH", "de_LI", "it_CH", "es_MX", "es_US", "es_PR",
                                         "es_DO", "es_GT", "es_HN", "es_NI", "es_PA", "es_SV"};

bool listed(const char* const* begin, const char* const* end, const std::string& name) {
    return std::find_if(begin, end, [&](const char* entry) { return name == entry; }) != end;
}

} // namespace

char decimalSeparatorOf(const std::string& locale) {
    // "de_DE.UTF-8@euro" and "de-DE" both come down to the language "de" and the region "DE".
    const std::string tag = locale.substr(0, locale.find_first_of(".@"));
    const auto split = tag.find_first_of("_-");
    std::string language = tag.substr(0, split);
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string region;
    if (split != std::string::npos) {
        region = tag.substr(split + 1, tag.find_first_of("_-", split + 1) - split - 1);
        std::transform(region.begin(), region.end(), region.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    }
    if (!listed(std::begin(kCommaLanguages), std::end(kCommaLanguages), language)) {
        return '.';
    }
    const std::string languageRegion = language + "_" + region;
    return listed(std::begin(kPointRegions), std::end(kPointRegions), languageRegion) ? '.' : ',';
}

} // namespace engine
