// Address opening for headless runs: records the addresses, opens nothing.
#pragma once

#include "engine/services/UrlOpener.h"

#include <string>
#include <vector>

namespace engine {

class HeadlessUrlOpener : public UrlOpener {
  public:
    void open(const std::string& url) override { opened_.push_back(url); }
    /// Every address asked for, in order.
    const std::vector<std::string>& opened() const { return opened_; }

  private:
    std::vector<std::string> opened_;
};

} // namespace engine
