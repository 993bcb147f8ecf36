// Where the game opens. The game starts on the intro video's scene; when a campaign is
// already under way (the stored key is not 0) this start-up component skips the film and
// opens the intro screen instead, as a welcome back that leads straight into the campaign.
// Both the key and the scene come from the scene data.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"

#include <string>

namespace engine {
class Assets;
class Object;
} // namespace engine

namespace game {

class WelcomeBackRoute : public engine::Component {
  public:
    /// The integer key that is not 0 while a campaign is under way.
    std::string campaignKey = "ArcadeChosen";
    /// The scene to open instead of the film.
    std::string welcomeScene = "IntroScene";
    /// The film's object, hidden so that its routine never starts.
    engine::Link<engine::Object> video;

    /// Decides before any start step of the scene runs.
    void awake() override;

    static void reflect(engine::TypeBuilder<WelcomeBackRoute> t);
    static bool checkKey(const engine::Component& c, const engine::Assets& assets, std::string& at,
                         std::string& what);
};

} // namespace game
