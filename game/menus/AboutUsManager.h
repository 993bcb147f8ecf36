// The about screen: opens the terms-and-conditions page and the game's store page, and leads
// back to the main menu. The two addresses are configuration (data/gpgsids.json) and are taken
// from there only, never from anything a player's device stores.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <string>

namespace game {

class AboutUsManager : public engine::Component {
  public:
    void BackToMenu();
    /// Opens the terms-and-conditions page; the outcome is not looked at.
    void termsBtn();
    /// Opens the game's page in the app store; the outcome is not looked at.
    void rateButton();

    static void reflect(engine::TypeBuilder<AboutUsManager> t);

  private:
    void open(const std::string& address, const char* what);
};

} // namespace game
