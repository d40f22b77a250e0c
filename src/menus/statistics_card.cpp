/*
 * Lays out a card of counts, two pies and two figures, then fills it from the stored statistics.
 * Create builds the widgets through the local helpers, which hand back the parts that change, and
 * keeps them as handles. DifficultySelected reads the numbers for a mode and difficulty and passes
 * them to Show for text and Fill for the pies. Start makes a first pass with the Regular mode, so
 * a mode chosen earlier is overwritten.
 */
#include "menus/statistics_card.h"

#include "core/statistics_access_layer.h"
#include "menus/mode_names.h"
#include "platform/scene/image.h"
#include "widgets/art.h"
#include "widgets/labels.h"
#include "widgets/palette.h"

using Tallowen::StatisticsAccessLayer;
using Tallowen::StatisticType;

namespace {

constexpr float kPieSize = 150;
// A percentage, used for both slices when the section is built and again by Fill when nothing has
// been played.
constexpr float kHalfPie = 50;  // an unplayed mode's pie is split evenly
const Engine::Color kWonSlice = Widgets::Palette::kSeats[0];
const Engine::Color kLostSlice = Widgets::Palette::kPieLostOnPaper;

// A section: its heading, a pie on the left and three counts on the right.
struct Section {
  // These raw pointers serve only while the card is being built. Create copies them into the
  // component's handles.
  Engine::Text* played;
  Engine::Text* won;
  Engine::Text* lost;
  Widgets::PieChart* chart;
};

// Returns the value's text, since the caption never changes. In the 250-wide row the value is 90
// wide and centred at 80, so its right edge meets the row's own edge at 125 and the numbers of
// stacked rows line up.
Engine::Text& Row(Engine::Node& parent, const char* name, const char* words, float y) {
  constexpr float kWidth = 250;
  Engine::Node& row = parent.AddChild(name);
  row.SetSizeDelta({kWidth, 40});
  row.SetAnchoredPosition({90, y});
  Engine::Text& label = Widgets::Label(row, "Label", words, Widgets::TextRole::Body, {170, 40},
                                       Widgets::Palette::kTextMutedOnPaper);
  label.SetAlignment(Engine::Text::Align::Left);
  label.GetNode().SetAnchoredPosition({-40, 0});
  Engine::Text& value = Widgets::Label(row, "Value", "0", Widgets::TextRole::Strong, {90, 40},
                                       Widgets::Palette::kTextOnPaper);
  value.SetAlignment(Engine::Text::Align::Right);
  value.GetNode().SetAnchoredPosition({80, 0});
  return value;
}

Section MakeSection(Engine::Node& card, const char* name, const char* title, float y) {
  Engine::Node& section = card.AddChild(name);
  section.SetSizeDelta({StatisticsCard::kSize.x - 40, 220});
  section.SetAnchoredPosition({0, y});
  Engine::Text& heading = Widgets::Label(section, "Heading", title, Widgets::TextRole::Strong,
                                         {400, 40}, Widgets::Palette::kTextOnPaper);
  heading.SetAlignment(Engine::Text::Align::Left);
  heading.GetNode().SetAnchoredPosition({0, 90});
  Engine::Node& pie = section.AddChild("Pie");
  pie.SetSizeDelta({kPieSize, kPieSize});
  // The pie spans -205 to -55 and the rows begin at -35, which leaves 20 units between them.
  pie.SetAnchoredPosition({-130, -20});
  auto& chart = pie.AddComponent<Widgets::PieChart>();
  chart.SetRaycastTarget(false);
  // The won slice comes first and the lost slice second. Fill addresses them by index, so this
  // order must stay in step with it.
  chart.SetData({{kWonSlice, kHalfPie}, {kLostSlice, kHalfPie}});
  return {&Row(section, "Played", "Played", 30), &Row(section, "Won", "Won", -20),
          &Row(section, "Lost", "Lost", -70), &chart};
}

// Both figures share one height near the card's foot. At x of -110 and 110 their 200-wide boxes
// span -210 to -10 and 10 to 210, so they do not touch.
Engine::Text& Figure(Engine::Node& card, const char* name, const char* words, float x) {
  Engine::Node& figure = card.AddChild(name);
  figure.SetSizeDelta({200, 110});
  figure.SetAnchoredPosition({x, -272});
  Widgets::Label(figure, "Label", words, Widgets::TextRole::Caption, {200, 36},
                 Widgets::Palette::kTextMutedOnPaper)
      .GetNode()
      .SetAnchoredPosition({0, 30});
  Engine::Text& value = Widgets::Label(figure, "Value", "0", Widgets::TextRole::Score, {200, 64},
                                       Widgets::Palette::kTextOnPaper);
  value.GetNode().SetAnchoredPosition({0, -20});
  return value;
}

// The won share as a pie, or half and half without a single game.
void Fill(Widgets::PieChart* chart, int played, int won) {
  if (chart == nullptr) return;
  auto& slices = chart->MutableData();
  // Both slices are written by index below, so a chart with fewer than two is left alone.
  if (slices.size() < 2) return;
  // Without this branch an unplayed mode would divide by zero.
  if (played <= 0) {
    slices[0].percent = kHalfPie;
  } else {
    // The casts keep the fraction that integer division would drop. With 8 played and 6 won the
    // slices become 75 and 25.
    slices[0].percent = static_cast<float>(won) * 100.0f / static_cast<float>(played);
  }
  // The second slice is the rest of the pie, not a recorded loss count, so the two add up to 100.
  slices[1].percent = 100.0f - slices[0].percent;
  // The slices were changed in place through a reference, so the chart has to be told that its
  // data is new.
  chart->SetDirty();
}

void Show(const Engine::Handle<Engine::Text>& label, int value) {
  if (Engine::Text* text = label.Get()) text->SetText(std::to_string(value));
}

}  // namespace

StatisticsCard& StatisticsCard::Create(Engine::Node& parent, Tallowen::Difficulty difficulty) {
  StatisticsCard* made = nullptr;
  parent.AddChild(MenuWords::DifficultyName(difficulty), [&](Engine::Node& root) {
    root.SetSizeDelta(kSize);
    auto& back = root.AddComponent<Engine::Image>();
    back.SetSprite(Widgets::Art::Rounded());
    back.SetType(Engine::Image::Type::Sliced);
    back.SetColor(Widgets::Palette::kRowStripe);
    back.SetRaycastTarget(false);
    made = &root.AddComponent<StatisticsCard>();
    // Start reads this to choose which statistics to load, so it has to be set while the card is
    // being created.
    made->difficulty_ = difficulty;
    Widgets::Label(root, "Title", MenuWords::DifficultyName(difficulty), Widgets::TextRole::Heading,
                   {kSize.x - 40, 64}, Widgets::Palette::kTextOnPaper)
        .GetNode()
        .SetAnchoredPosition({0, kSize.y / 2 - 44});
    Section games = MakeSection(root, "Games", "Games", 130);
    Section hands = MakeSection(root, "Hands", "Hands", -100);
    made->gamesPlayedLabel_ = games.played;
    made->gamesWonLabel_ = games.won;
    made->gamesLostLabel_ = games.lost;
    made->gamesChart_ = games.chart;
    made->handsPlayedLabel_ = hands.played;
    made->handsWonLabel_ = hands.won;
    made->handsLostLabel_ = hands.lost;
    made->handsChart_ = hands.chart;
    made->highScoreLabel_ = &Figure(root, "HighScore", "High score", -110);
    made->bestHandLabel_ = &Figure(root, "BestHand", "Best hand", 110);
  });
  return *made;
}

// Whoever calls DifficultySelected before this has run must call it again afterwards, because this
// pass replaces the figures with those of the Regular mode.
void StatisticsCard::Start() {
  // Until the dialog passes its mode.
  DifficultySelected(Tallowen::GameMode::Regular, difficulty_);
}

// Neither argument is stored. Difficulty() keeps answering with the value given to Create, and a
// later change in the statistics shows only after another call.
void StatisticsCard::DifficultySelected(Tallowen::GameMode mode, Tallowen::Difficulty difficulty) {
  auto get = [&](StatisticType type) {
    return StatisticsAccessLayer::GetStatistic(mode, type, difficulty);
  };
  const int games = get(StatisticType::GameCount);
  const int wins = get(StatisticType::Victory);
  const int hands = get(StatisticType::HandsCount);
  const int handsWon = get(StatisticType::HandsWon);
  Show(gamesPlayedLabel_, games);
  Show(gamesWonLabel_, wins);
  // Lost games are a statistic of their own, while lost hands are worked out below: 20 hands with
  // 12 won show 8 lost. The games pie still uses played and won alone.
  Show(gamesLostLabel_, get(StatisticType::Loss));
  Show(handsPlayedLabel_, hands);
  Show(handsWonLabel_, handsWon);
  Show(handsLostLabel_, hands - handsWon);
  Show(highScoreLabel_, get(StatisticType::HighScore));
  Show(bestHandLabel_, get(StatisticType::BestHand));
  Fill(gamesChart_.Get(), games, wins);
  Fill(handsChart_.Get(), hands, handsWon);
}
