// How the device writes numbers: the decimal separator of the user's locale. Each platform
// backend answers it its own way: the window backend from the environment, a web backend from
// the browser's language, the headless stand-in with "." (or what a test sets), so headless
// runs repeat on every machine.
#pragma once

#include <string>

namespace engine {

class NumberFormat {
  public:
    virtual ~NumberFormat() = default;
    /// The character between the whole and the fractional digits: '.' or ','.
    virtual char decimalSeparator() const = 0;
};

/// The decimal separator of a locale name as an environment or a browser gives it
/// ("de_DE.UTF-8", "pt-BR", "fr", "C"): ',' for the languages (and regions) that write a
/// decimal comma, '.' for every other name, including "C", "POSIX" and the empty name.
char decimalSeparatorOf(const std::string& locale);

} // namespace engine
