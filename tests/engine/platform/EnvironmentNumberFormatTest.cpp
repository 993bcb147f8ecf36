// The desktop's decimal separator: which variable of the environment names the locale, and
// which locale names write a decimal comma.
#include "engine/platform/EnvironmentNumberFormat.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

TEST(EnvironmentNumberFormat, TheFirstSetVariableOfLcAllLcNumericAndLangNamesTheLocale) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        char separator;
    };
    const Case cases[] = {
        {"nothing set", {}, '.'},
        {"a comma locale in LANG", {{"LANG", "de_DE.UTF-8"}}, ','},
        {"LC_NUMERIC over LANG", {{"LANG", "en_GB.UTF-8"}, {"LC_NUMERIC", "fr_FR.UTF-8"}}, ','},
        {"LC_ALL over both", {{"LC_ALL", "en_US.UTF-8"}, {"LC_NUMERIC", "fr_FR"}}, '.'},
        {"an empty LC_ALL counts as unset", {{"LC_ALL", ""}, {"LANG", "it_IT.UTF-8"}}, ','},
        {"the C locale", {{"LANG", "C.UTF-8"}}, '.'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lookup is passed in as a function, so the case's map stands in for the process
        // environment. As with getenv, null means unset.
        const engine::EnvironmentNumberFormat format([&](const char* variable) -> const char* {
            const auto it = c.environment.find(variable);
            // The pointer stays valid because the strings belong to cases, which outlives format.
            return it == c.environment.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(format.decimalSeparator(), c.separator);
    }
}

TEST(EnvironmentNumberFormat, LocaleNamesFromTheEnvironmentOrABrowserGiveTheirSeparator) {
    // Language alone does not decide: de_DE and es_ES use a comma but de_CH and es_MX a point.
    // Underscore or hyphen, either letter case and a trailing encoding or @ modifier are all
    // accepted, a bare fr is enough for a comma, and an unknown name falls back to a point.
    const std::pair<const char*, char> cases[] = {
        {"de_DE.UTF-8", ','}, {"de-AT", ','},        {"fr", ','},
        {"pt_BR.UTF-8", ','}, {"ru_RU.KOI8-R", ','}, {"nl_NL@euro", ','},
        {"PL-pl", ','},       {"de_CH.UTF-8", '.'},  {"es_MX", '.'},
        {"es_ES", ','},       {"en_US.UTF-8", '.'},  {"ja_JP", '.'},
        {"zh-Hans-CN", '.'},  {"POSIX", '.'},        {"", '.'},
        {"klingon", '.'},
    };
    for (const auto& [locale, separator] : cases) {
        EXPECT_EQ(engine::decimalSeparatorOf(locale), separator) << locale;
    }
}

} // namespace
