// The number format for headless runs: "." unless a test asks for another separator, so a
// headless run writes the same numbers on every machine.
#pragma once

#include "engine/services/NumberFormat.h"

namespace engine {

class HeadlessNumberFormat : public NumberFormat {
  public:
    char decimalSeparator() const override { return separator_; }
    void setDecimalSeparator(char separator) { separator_ = separator; }

  private:
    char separator_ = '.';
};

} // namespace engine
