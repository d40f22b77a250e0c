/*
 * Turns stored win and loss counts into the figures and pie on a statistics card. Build lays two
 * layers over the same spot, and Show then lights one of them according to whether a game was
 * played. The ModeRecord functions gather the three counts from the statistics layer, and their
 * callers pass them on to Show. Show and Hide check each handle before using it, so a missing part
 * is skipped.
 */
#include "menus/card_statistics.h"

#include "core/statistics_access_layer.h"
#include "widgets/labels.h"
#include "widgets/palette.h"

using Tallowen::Difficulty;
using Tallowen::GameMode;
using Tallowen::StatisticsAccessLayer;
using Tallowen::StatisticType;

namespace {

constexpr float kPieSize = 120;
constexpr std::array kDifficulties{Difficulty::Easy, Difficulty::Medium, Difficulty::Hard,
                                   Difficulty::Expert};
// Online adds up exactly these modes, so a mode left out here would be missing from the online
// totals.
constexpr std::array kModes{GameMode::Regular, GameMode::ThreePlayers, GameMode::Partnership,
                            GameMode::Persian, GameMode::DealerGambit, GameMode::Speed};

}  // namespace

void CardStatistics::Show(int games, int wins, int losses) const {
  const bool played = games > 0;
  if (Engine::Node* layer = neverPlayedLayer.Get()) layer->SetActive(!played);
  if (Engine::Node* layer = gameStatsLayer.Get()) layer->SetActive(played);
  // Leaving here also keeps a games count of zero away from the division below.
  if (!played) return;
  if (Widgets::PieChart* pie = pieChart.Get()) {
    // The second slice is whatever was not won, not the losses: 10 games with 4 wins and 5 losses
    // give slices of 40 and 60, while the labels read 4 and 5.
    const float won = static_cast<float>(wins) * 100.0f / static_cast<float>(games);
    pie->SetData(
        {{Widgets::Palette::kGold, won}, {Widgets::Palette::kPieLostOnCard, 100.0f - won}});
  }
  if (Engine::Text* label = wonLabel.Get()) label->SetText("Won " + std::to_string(wins));
  if (Engine::Text* label = lostLabel.Get()) label->SetText("Lost " + std::to_string(losses));
}

void CardStatistics::Hide() const {
  if (Engine::Node* layer = neverPlayedLayer.Get()) layer->SetActive(false);
  if (Engine::Node* layer = gameStatsLayer.Get()) layer->SetActive(false);
}

CardStatistics CardStatistics::Build(Engine::Node& parent, float y, float width) {
  CardStatistics made;
  Engine::Node& never = parent.AddChild("NeverPlayed");
  never.SetSizeDelta({width, kPieSize});
  never.SetAnchoredPosition({0, y});
  Widgets::Label(never, "Label", "Not played yet", Widgets::TextRole::Body, {width, 48},
                 Widgets::Palette::kTextOnCard);
  made.neverPlayedLayer = &never;

  Engine::Node& stats = parent.AddChild("GameStats");
  stats.SetSizeDelta({width, kPieSize});
  stats.SetAnchoredPosition({0, y});
  Engine::Node& pie = stats.AddChild("Pie");
  pie.SetSizeDelta({kPieSize, kPieSize});
  // Positions are measured from the layer's centre. With a width of 336 the pie's centre is at
  // -168 + 60 + 16 = -92, which leaves 16 units at the left edge.
  pie.SetAnchoredPosition({-width / 2 + kPieSize / 2 + 16, 0});
  auto& chart = pie.AddComponent<Widgets::PieChart>();
  chart.SetRaycastTarget(false);
  made.pieChart = &chart;
  const float textWidth = width - kPieSize - 48;
  // For a width of 336 the text is 168 wide and centred at 68. It runs from -16 to 152, so there
  // are 16 units between it and the pie and 16 at the right edge.
  const float textX = -width / 2 + kPieSize + 32 + textWidth / 2;
  Engine::Text& won = Widgets::Label(stats, "Won", "", Widgets::TextRole::Strong, {textWidth, 40},
                                     Widgets::Palette::kTextOnCard);
  won.SetAlignment(Engine::Text::Align::Left);
  won.GetNode().SetAnchoredPosition({textX, 22});
  Engine::Text& lost = Widgets::Label(stats, "Lost", "", Widgets::TextRole::Body, {textWidth, 40},
                                      Widgets::Palette::kTextOnCard);
  lost.SetAlignment(Engine::Text::Align::Left);
  lost.GetNode().SetAnchoredPosition({textX, -22});
  made.wonLabel = &won;
  made.lostLabel = &lost;
  made.gameStatsLayer = &stats;
  // Until the first Show, a new card reads as never played.
  stats.SetActive(false);
  return made;
}

ModeRecord ModeRecord::Of(GameMode mode, Difficulty difficulty) {
  // The values fill the struct by position, so they must stay in its order: games, wins, losses.
  return {StatisticsAccessLayer::GetStatistic(mode, StatisticType::GameCount, difficulty),
          StatisticsAccessLayer::GetStatistic(mode, StatisticType::Victory, difficulty),
          StatisticsAccessLayer::GetStatistic(mode, StatisticType::Loss, difficulty)};
}

ModeRecord ModeRecord::OfAllDifficulties(GameMode mode) {
  ModeRecord sum;
  for (Difficulty difficulty : kDifficulties) {
    ModeRecord one = Of(mode, difficulty);
    sum.games += one.games;
    sum.wins += one.wins;
    sum.losses += one.losses;
  }
  return sum;
}

ModeRecord ModeRecord::Online() {
  ModeRecord sum;
  for (GameMode mode : kModes) {
    sum.games += StatisticsAccessLayer::GetOnlineStatistic(mode, StatisticType::GameCount);
    sum.wins += StatisticsAccessLayer::GetOnlineStatistic(mode, StatisticType::Victory);
    sum.losses += StatisticsAccessLayer::GetOnlineStatistic(mode, StatisticType::Loss);
  }
  return sum;
}
