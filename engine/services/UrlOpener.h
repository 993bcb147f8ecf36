// Opens a web address in the platform's browser (the about screen's links).
#pragma once

#include <string>

namespace engine {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    /// Hands the address to the platform and returns at once; the game does not wait for it.
    virtual void open(const std::string& url) = 0;
};

} // namespace engine
