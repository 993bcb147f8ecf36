// The desktop's number format: the decimal separator of the locale the environment names for
// numbers, in the usual order of precedence (LC_ALL, then LC_NUMERIC, then LANG; the first that
// is set and not empty wins). "." when none is set.
#pragma once

#include "engine/services/NumberFormat.h"

#include <functional>
#include <string>

namespace engine {

class EnvironmentNumberFormat : public NumberFormat {
  public:
    /// Reads a variable by name; null or empty when it is not set.
    using Lookup = std::function<const char*(const char*)>;

    /// Reads the process environment once, now.
    EnvironmentNumberFormat();
    /// Reads through `lookup` instead (tests).
    explicit EnvironmentNumberFormat(const Lookup& lookup);

    char decimalSeparator() const override { return separator_; }
    /// The locale name the separator came from; empty when none was set.
    const std::string& locale() const { return locale_; }

  private:
    std::string locale_;
    char separator_ = '.';
};

} // namespace engine
