// Opens web addresses in the system's browser through SDL.
#pragma once

#include "engine/services/UrlOpener.h"

namespace engine {

class SdlUrlOpener : public UrlOpener {
  public:
    /// Hands the address to the system; a failure (no browser, no desktop) is logged.
    void open(const std::string& url) override;
};

} // namespace engine
