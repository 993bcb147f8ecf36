/*
 * Resolves the locale name once, at construction, and keeps the separator derived from it.
 */
#include "engine/platform/EnvironmentNumberFormat.h"

#include <cstdlib>

namespace engine {

EnvironmentNumberFormat::EnvironmentNumberFormat()
    : EnvironmentNumberFormat([](const char* name) { return std::getenv(name); }) {}

EnvironmentNumberFormat::EnvironmentNumberFormat(const Lookup& lookup) {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = lookup(variable);
        // An empty value counts as unset: with LC_ALL empty and LC_NUMERIC=de_DE, de_DE wins.
        if (value && *value) {
            locale_ = value;
            break;
        }
    }
    separator_ = decimalSeparatorOf(locale_);
}

} // namespace engine
