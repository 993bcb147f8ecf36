// The match controller of the fight scene. At the start it reads the player's choices from the
// store, copies both fighters from their templates, links them to each other and to the bars,
// and dresses the screen (arena, portraits, special-button icon). Every frame it runs the fight
// music and clock, keeps the special button in step with the player's special attack and, once
// a fighter is down, names the winner, stores the campaign time and shows the end panel after
// the closing voice lines.
//
// Its sources are split by concern: GameManager.cpp holds the set-up and the per-frame flow,
// GameManagerButtons.cpp the on-screen button handlers.
//
// Field names are the ones the scene data uses, so they stay exactly as they are.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FirstComponent.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Button;
class Object;
class Text;
struct Sprite;
} // namespace engine

namespace game {

class CharacterMovement;
class JoyStick;

class GameManager : public engine::Component {
  public:
    // --- Data, in the order the scene lists it ---------------------------------------------

    engine::Link<engine::AudioSource> audioPl;          ///< own player: music, result sounds
    std::vector<engine::Link<engine::Object>> fighters; ///< fighter templates, by roster index
    engine::Link<engine::Object> playerspawn;           ///< where the player's fighter appears
    engine::Link<engine::Object> aispawn;               ///< where the computer's fighter appears
    engine::Link<engine::Object> playerPic;             ///< image of the player's portrait
    engine::Link<engine::Object> aiPic;                 ///< image of the opponent's portrait
    std::vector<const engine::Sprite*> sprites;         ///< portraits, by roster index
    /// The fight is over: a hit took a fighter's health below zero. Class-wide, so it outlives
    /// the scene; the match set-up resets it at the start of every fight.
    static bool gameEnd;
    engine::Link<engine::Object> player;             ///< the player's fighter of this fight
    engine::Link<engine::Object> ai;                 ///< the computer's fighter of this fight
    bool completefight = false;                      ///< the end panel is showing
    std::string ArcadeOrNormal;                      ///< copy of the stored mode
    engine::Link<engine::Text> timer;                ///< the fight clock
    float starttime = 0.0f;                          ///< game time when the set-up ran
    float t = 0.0f;                                  ///< fight time as last shown, seconds
    engine::Link<engine::Object> gameoverarcade;     ///< end panel of a campaign fight
    engine::Link<engine::Object> gameovernormal;     ///< end panel of a free fight
    std::vector<const engine::Sprite*> winOrlose;    ///< 0 won, 1 lost
    engine::Link<engine::Object> winOrlosepicArcade; ///< result image, campaign panel
    engine::Link<engine::Object> winOrlosepicNormal; ///< result image, free-fight panel
    std::string volumeoffon;                         ///< copy of the sound setting
    engine::Link<engine::Object> background;         ///< the arena picture
    std::vector<const engine::Sprite*> backgrounds;  ///< arena pictures, by background index
    engine::Link<engine::Button> specialattackbtn;   ///< the special-attack button
    std::vector<const engine::Sprite*> specialpics;  ///< special-button icons, by roster index
    /// The fight is paused (the pause button toggles it).
    static bool pause;
    float timepaused = 0.0f;                      ///< engine time not counted as fight time
    std::vector<const engine::Sprite*> playpause; ///< 0 shown while paused, 1 while running
    engine::Link<engine::Object> pauseendpanel;   ///< the quit question
    engine::Link<engine::Object> pauseplaybtn;    ///< the pause/resume button
    engine::Link<engine::Object> backButton;      ///< the quit button shown while paused
    bool backgroundmusic = false;                 ///< the fight music has been started
    /// "none" while the fight runs, then "player" or "ai".
    static std::string winner;
    engine::Link<engine::Object> restartCampaignBattle; ///< retry, campaign panel
    engine::Link<engine::Object> pausetext;             ///< notice shown while paused
    engine::Link<engine::Object> arcadenextbtn;         ///< next fight, campaign panel
    engine::Link<engine::Object> arcademenubtn;         ///< campaign map, campaign panel
    engine::Link<engine::Object> loadingtextarcade;     ///< loading notice, campaign panel
    engine::Link<engine::Object> loadingtextnormal;     ///< loading notice, free-fight panel
    std::string party;                                  ///< copy of the stored party
    /// The practice room, dormant unless the practice options asked for this fight.
    engine::Link<engine::Object> practiceRoom;
    /// This fight is a practice one: no end panel, no campaign time, nothing stored.
    bool practice = false;
    /// Two players on one device (the versus fight scene sets it): the choices are the two
    /// players' picks, the computer's side is steered by the second player's stick and
    /// buttons, the mode copy is "Versus", so nothing is stored, and the versus panel ends it.
    bool versus = false;
    /// The second player's stick and special button, in a versus fight.
    engine::Link<JoyStick> secondStick;
    engine::Link<engine::Button> secondSpecialButton;

    // --- Engine calls -----------------------------------------------------------------------

    /// The match set-up.
    void start() override;
    /// Music, end of the fight, clock, special button, excluded time.
    void update() override;

    // --- Button handlers (GameManagerButtons.cpp) ---------------------------------------------

    /// Attack: a punch (4 in 7) or a kick (3 in 7), when the fighter stands and is ready.
    void FistAttackBtn();
    /// Special attack, when it is ready and the fight runs.
    void SpecialAbilityAttackBtn();
    /// Block button pressed: raise the block if the fighter stands still.
    void BlockOn();
    /// Block button released: lower the block.
    void BlockOff();
    /// Pause button: pauses, or resumes unless the quit question is open.
    void pauseplayBtn();
    /// Quit button (shown while paused): opens the quit question.
    void backBtn();
    /// Yes on the quit question: back to the main menu, storing nothing.
    void PauseEndYes();
    /// No on the quit question: closes it; the fight stays paused.
    void PauseEndNo();
    /// Retry on an end panel: the same fight again.
    void RestartBtn();
    /// Main menu on an end panel.
    void MenuBtn();
    /// Campaign map (and next fight) on the campaign end panel.
    void arcadeMenuBtn();

    // --- Helpers other code and tests use -------------------------------------------------------

    /// The attack, special and block of one fighter, as its buttons ask: the player's buttons
    /// ask for the player's fighter, a second player's for the computer's side.
    void attackWith(CharacterMovement* fighter);
    void specialWith(CharacterMovement* fighter);
    void blockOnWith(CharacterMovement* fighter);
    void blockOffWith(CharacterMovement* fighter);
    /// The fighters' movement components (looked up once per fighter).
    CharacterMovement* playerMovement();
    CharacterMovement* aiMovement();

    /// The clock text of a fight time: minutes, ":", seconds with two decimals, no leading
    /// zeros ("0:5.25", "1:15.50"), with the device's decimal separator ("0:5,25" with a
    /// comma). Rounded to hundredths first, so 59.996 s reads "1:0.00".
    static std::string clockText(float seconds, char decimalSeparator = '.');

    static void reflect(engine::TypeBuilder<GameManager> t);

  private:
    /// Brings the clock's label up to the fight time.
    void counttime();
    void activateEndGamePanel(const std::string& x, const std::string& y);

    /// One step of the end of the fight; runs every frame until the panel shows.
    void decideEnd();

    /// The fight is on: begun, not over, not paused.
    bool fightRuns() const;
    /// Shows the loading notice of the stored mode, then asks for the scene.
    void leaveTo(const char* scene, bool campaignNotice);

    /// The time the clock's label shows, in hundredths; -1 before the first.
    long long shownHundredths_ = -1;
    /// The fighters' movement components, asked for every frame.
    engine::FirstComponent<CharacterMovement> playerMovement_;
    engine::FirstComponent<CharacterMovement> aiMovement_;
};

} // namespace game
