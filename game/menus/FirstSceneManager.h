// The main menu: the hub from which the campaign, the one-on-one fight, the settings, the
// about screen, the leaderboard and achievement panel and leaving the game are reached.
// It reads where the two mode buttons lead from the stored preferences and writes the mode
// before it loads the first screen of one. The one-on-one fight stays locked until a campaign
// has been won: pressing it then shows a lock message for five seconds.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"

#include <string>

namespace engine {
class Button;
class Object;
} // namespace engine

namespace game {

class FirstSceneManager : public engine::Component {
  public:
    engine::Link<engine::Object> exitpanel;        ///< the exit confirmation
    engine::Link<engine::Button> onevsonebutton;   ///< the one-on-one button
    engine::Link<engine::Object> onevsonetext;     ///< the lock message
    engine::Link<engine::Object> leaderAchivPanel; ///< the leaderboard and achievement panel
    engine::Link<engine::Object> chooseParty;      ///< the party choice of a new campaign
    /// The lock message shows and its timer runs.
    bool onevsoneenabletext = false;
    /// How long the lock message shows, in seconds.
    float textenabletime = 5.0f;
    /// Seconds the current lock message has shown; 0 when none shows.
    float starttextenable = 0.0f;
    engine::Link<engine::Object> leaderbord;  ///< the leaderboard entry, shown at start
    engine::Link<engine::Object> loadingText; ///< shown once the campaign map or a party is chosen
    /// The exit button; hidden where the game cannot end itself (a browser tab).
    engine::Link<engine::Object> exitbutton;
    /// A campaign fighter has been chosen: the campaign button goes straight to the map.
    bool arcadeChosenBool = false;

    void start() override;
    /// Runs the lock message's timer.
    void update() override;

    /// To the campaign map when a campaign is under way, else opens the party choice.
    void ArcadeBtn();
    /// Starts a new campaign of `party` ("Democratic" or "Republican").
    void chosenParty(std::string party);
    void closeChoosePartyPanel();
    /// To the one-on-one fighter selection once a campaign has been won, else the lock
    /// message.
    void OneVsOneBTN();
    void exitBtn();
    /// Ends the game.
    void YesExitBtn();
    void NoExitBtn();
    void AboutUsBtn();
    void SettingsBtn();
    void openLeaderAchivPanel();
    void closeLeaderAchivPanel();

    static void reflect(engine::TypeBuilder<FirstSceneManager> t);
};

} // namespace game
