// The campaign map: the player's campaign fighter, a ladder of nine fights against the other
// party with won marks and an arrow at the next fight, the summed time of the fights won, the
// three campaign screens (at the start, after four wins, after eight), and, once all nine are
// won, the achievements, the record total, the complete panel and the restart control.
//
// The map keeps nothing between visits: every visit rebuilds the picture from the stored
// fight times, which the fight writes when it ends.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Button;
class Image;
class Object;
class Text;
struct AudioClip;
struct Sprite;
} // namespace engine

namespace game {

class ArcadeManager : public engine::Component {
  public:
    /// The nine ladder buttons, fights one to nine. Each object is named after its fight key
    /// ("FightOne" … "FightNine"); its second child is the won mark, hidden in the scene.
    std::vector<engine::Link<engine::Button>> buttons;
    /// Fighter portraits by roster index, 0 to 18; each picture is named "<Name>_portrait".
    std::vector<const engine::Sprite*> sprites;
    /// The time of the fights won so far.
    engine::Link<engine::Text> totaltime;
    /// The reset confirmation panel; hidden in the scene.
    engine::Link<engine::Object> resetPanel;
    /// The campaign-complete panel; hidden in the scene.
    engine::Link<engine::Image> completeCampaignPanel;
    /// The complete panel's picture: entry 0 for "Democratic", entry 1 for the other party.
    std::vector<const engine::Sprite*> finishCampaignSprites;
    /// Map music while the campaign is under way, and once it is complete.
    const engine::AudioClip* normal = nullptr;
    const engine::AudioClip* win = nullptr;
    /// One arrow per ladder position, marking the next fight; hidden in the scene.
    std::vector<engine::Link<engine::Object>> arrows;
    /// Shows the portrait of the player's campaign fighter.
    engine::Link<engine::Image> FighterChosen;
    engine::Link<engine::Object> playbtn;
    /// Offered instead of play once the campaign is complete.
    engine::Link<engine::Object> restartbtn;
    /// Shown while the fight scene loads.
    engine::Link<engine::Object> loadingText;
    /// The party picture: entry 0 of `presidentialImages` for "Democratic", else entry 1.
    engine::Link<engine::Image> presidential;
    std::vector<const engine::Sprite*> presidentialImages;
    /// The three full-screen campaign screens; hidden in the scene.
    engine::Link<engine::Image> firstScreen;
    engine::Link<engine::Image> secondScreen;
    engine::Link<engine::Image> thirdScreen;
    /// The campaign screens' pictures (first, second, third) per party.
    std::vector<const engine::Sprite*> democraticScreens;
    std::vector<const engine::Sprite*> republicanScreens;

    void awake() override;
    void start() override;

    /// Starts the next fight (the play control).
    void improvedPlayArcadeButton();
    /// Dismisses the campaign screen now shown, for good.
    void onClickedScreenButton();
    /// Opens the reset confirmation panel.
    void ResetBtn();
    /// Wipes the campaign's progress (the record total stays) and goes to the main menu.
    void ResetYES();
    /// Closes the reset confirmation panel.
    void ResetNo();
    /// Back to the main menu.
    void MenuBtn();
    /// Acknowledges the complete panel for good and goes to the main menu.
    void PanelMenuBtn();
    /// The sum of the nine stored fight times in seconds, won or not (missing counts as 0).
    float TotalTime() const;

    /// The next fight's key, or "Complete" when all nine are won.
    const std::string& nextFight() const { return fightnumber; }
    /// The campaign screen now shown, or empty.
    const std::string& shownScreen() const { return activeScreen; }

    /// The roster name a portrait picture shows: its name without the "_portrait" ending.
    static std::string portraitName(const engine::Sprite* portrait);

    static void reflect(engine::TypeBuilder<ArcadeManager> t);

  private:
    void BtnImageSetupUS(const std::string& forParty);
    float improvedButtonEnableOrDisable();
    void CheckCampaignProgress();
    void completedCampaign();
    void campaignUnderWay();
    void postRecord(float total);
    bool setFirstScreen() const;
    bool setSecondScreen() const;
    bool setThirdScreen() const;
    void showScreen(engine::Image* screen, std::size_t picture, const char* name);

    bool democratic() const;
    bool soundOn() const;
    engine::AudioSource* audio() const;
    /// A list entry, or null (with one log line naming the list) when out of range.
    static const engine::Sprite* pictureAt(const std::vector<const engine::Sprite*>& list,
                                           std::size_t index, const char* listName);

    std::string fightnumber;
    std::string fightoponent;
    std::string activeScreen;
    std::string party;
};

} // namespace game
