// The in-game views of the game service: when the service holds a view the player asked for
// (the main menu's leaderboard and achievement controls), this panel shows it — every
// achievement of the game, locked or unlocked, with its title from the service's data file,
// or both campaign leaderboards with their best totals as hh:mm:ss — and clears the request.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <cstdint>
#include <string>

namespace engine {
class GameServices;
struct GameServicesCatalogue;
class Object;
class Text;
struct Sprite;
} // namespace engine

namespace game {

class ServicesPanel : public engine::Component {
  public:
    /// The view panel, hidden until a view is shown.
    engine::Link<engine::Object> panel;
    /// The panel's heading.
    engine::Link<engine::Text> heading;
    /// The area the rows are laid out in (an object with a RectTransform).
    engine::Link<engine::Object> list;
    std::string achievementsHeading = "ACHIEVEMENTS";
    std::string leaderboardsHeading = "LEADERBOARDS";
    /// Shown for a leaderboard without scores.
    std::string noScores = "No campaign won yet";
    const engine::Sprite* unlockedIcon = nullptr;
    const engine::Sprite* lockedIcon = nullptr;
    /// Achievements are laid out in this many columns, filled top to bottom.
    int columns = 3;
    float rowHeight = 100.0f;
    float fontSize = 36.0f;
    /// Best entries shown per leaderboard.
    int scoresShown = 8;
    engine::Color textColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// An unlocked achievement's title; colour rather than bold, so a title keeps its width.
    engine::Color unlockedColor{1.0f, 0.83f, 0.35f, 1.0f};
    engine::Color lockedColor{0.62f, 0.65f, 0.72f, 1.0f};
    /// The service's data file with the titles, inside the asset folder.
    std::string catalogueFile = "data/gameservices.json";

    /// Presents a pending view, then clears it.
    void update() override;
    /// Hides the panel.
    void close();

    /// A campaign total in milliseconds as the campaign map shows times: whole seconds,
    /// "hh:mm:ss" (59 900 → "00:00:59"); a negative total shows as zero.
    static std::string timeText(std::int64_t milliseconds);

    static void reflect(engine::TypeBuilder<ServicesPanel> t);

  private:
    void showAchievements(engine::GameServices& services);
    void showLeaderboards(engine::GameServices& services);
    /// Removes the rows of the view shown before.
    void clearRows();
    /// Puts up a view's heading and empties the list; false when there is no list to fill.
    /// `catalogue` gets the titles from the data file (left empty, logged, when it is bad).
    bool beginView(const std::string& title, const std::string& view,
                   engine::GameServicesCatalogue& catalogue);
    /// A row object in the list, placed at a column and row of a grid of `columnCount`.
    engine::Object& addRow(int column, int row, int columnCount);
    void addLabel(engine::Object& row, const std::string& text, const engine::Color& color,
                  float left, float size, bool bold);
    void addIcon(engine::Object& row, const engine::Sprite* sprite);

    int rowsMade_ = 0;
};

} // namespace game
