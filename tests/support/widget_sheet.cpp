/*
 * Builds one scene that lays the shared widgets side by side with fixed sample values and no game
 * state behind them. BuildWidgetSheet makes the canvas and calls one builder for each group; a
 * builder adds its nodes under the canvas and places them from a corner, an edge or the centre. At
 * the end it finds three buttons by path and binds them to the builders of the two dialogs and the
 * menu cards, which run on a click. The node names tie the two halves together: a button renamed
 * in its builder must be renamed in the path as well.
 */
#include "support/widget_sheet.h"

#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "widgets/buttons.h"
#include "widgets/labels.h"
#include "widgets/menu_card.h"
#include "widgets/panels.h"
#include "widgets/pie_chart.h"
#include "widgets/pills.h"
#include "widgets/table_rows.h"
#include "widgets/text_field.h"

namespace Testing {
namespace {

using Engine::Node;
using Engine::Vec2;
using namespace Widgets;

// Returns the node it was given, so that a widget can be made and placed in one expression. The
// position counts from the node's anchors: {270, -96} from the top left corner is 270 to the right
// and 96 down.
Node& At(Node& node, Vec2 position) {
  node.SetAnchoredPosition(position);
  return node;
}

void Backdrop(Node& canvas) {
  Node& felt = canvas.AddChild("Felt");
  felt.Stretch();
  auto& image = felt.AddComponent<Engine::Image>();
  image.SetSprite(Engine::Sprite("Backdrops/Felt"));
  // The felt covers the whole canvas, so it must not take part in hit tests.
  image.SetRaycastTarget(false);
}

void PlayerHeader(Node& canvas) {
  Node& header = Panel(canvas, "Header", {460, 112});
  header.SetAnchors({0, 1}, {0, 1});
  // Margin plus half the panel's size: 40 + 230 across and 40 + 56 down keep the left and top
  // edges 40 from the corner.
  At(header, {40 + 230, -40 - 56});
  // What SeatMarker returns sits inside the marker, so its parent is moved, which takes the marker
  // along as a whole. Seats does the same.
  At(*SeatMarker(header, "Seat", 1, "Guest14821", 380).GetNode().Parent(), {0, 22});
  ProgressBar bar = MakeProgressBar(header, "Experience", {240, 16});
  At(bar.root, {70, -26});
  SetProgress(bar, 0.65f);
  Label(header, "Level", "Level 4", TextRole::Caption, {120, 36}, Palette::kGold)
      .GetNode()
      .SetAnchoredPosition({-120, -26});
}

void Buttons(Node& canvas) {
  Node& row = At(canvas.AddChild("Buttons"), {0, 40});
  const char* looks[] = {"Normal", "Hover", "Pressed", "Disabled"};
  for (int i = 0; i < 4; ++i) {
    // The four columns stand at -630, -210, 210 and 630, even about the centre.
    float x = -630 + 420.0f * static_cast<float>(i);
    std::string look = looks[i];
    At(PrimaryButton(row, "Primary" + look, i == 0 ? "Show dialog" : look).GetNode(), {x, 70});
    At(SecondaryButton(row, "Secondary" + look, i == 0 ? "Dark dialog" : look).GetNode(), {x, -70});
  }
  // The first column opens the dialogs, so it takes the names that BuildWidgetSheet looks up. The
  // renaming has to come after the loop, which names the buttons by their look.
  row.FindChild("PrimaryNormal")->SetName("ShowDialog");
  row.FindChild("SecondaryNormal")->SetName("ShowDarkDialog");
  // The last column is the one whose state is set here; the Hover and Pressed buttons are made
  // just like the Normal ones.
  row.FindChild("PrimaryDisabled")->GetComponent<Engine::Button>()->SetInteractable(false);
  row.FindChild("SecondaryDisabled")->GetComponent<Engine::Button>()->SetInteractable(false);
}

void RoundButtons(Node& canvas) {
  Node& row = canvas.AddChild("RoundButtons");
  row.SetAnchors({1, 0}, {1, 0});
  // The row's centre is 250 from the right edge. Joker, 150 further right, is centred 100 from the
  // edge: the margin of 40 plus 60 for half a button.
  At(row, {-40 - 60 - 150, 40 + 120});
  At(RoundButton(row, "Sort", Icons::kSort, "Sort").GetNode(), {-150, 0});
  Engine::Button& hint = RoundButton(row, "Hint", Icons::kHint, "Hint");
  At(hint.GetNode(), {0, 0});
  hint.SetInteractable(false);
  Engine::Button& joker = RoundButton(row, "Joker", Icons::kStar, "Joker");
  At(joker.GetNode(), {150, 0});
  // The badge hangs under the button's own node and so moves with it.
  Badge(joker.GetNode(), 2);
}

void TopRight(Node& canvas) {
  Node& bar = canvas.AddChild("TopBar");
  bar.SetAnchors({1, 1}, {1, 1});
  // The bar's centre is 96 below the top, level with the player header's. Offsets run leftwards
  // from the right edge: Menu at -100, Theme at -236, Chips at -482 and Coins at -794, where 272
  // is two button steps of 136.
  At(bar, {0, -96});
  At(RoundButton(bar, "Menu", Icons::kMenu).GetNode(), {-40 - 60, 0});
  At(RoundButton(bar, "Theme", Icons::kPalette).GetNode(), {-40 - 60 - 136, 0});
  At(MakeBalancePill(bar, "Chips", Currency::Chips, "1450").root, {-40 - 272 - 170, 0});
  At(MakeBalancePill(bar, "Coins", Currency::Coins, "125").root, {-40 - 272 - 170 - 312, 0});
}

void Labels(Node& canvas) {
  Node& column = At(canvas.AddChild("Labels"), {0, 300});
  Label(column, "Title", "Tallowen", TextRole::Display, {900, 140});
  At(Label(column, "Subtitle", "RUMMY", TextRole::Heading, {400, 56}).GetNode(), {0, -96});
}

void Texts(Node& canvas) {
  Node& panel = Panel(canvas, "Texts", {560, 340});
  panel.SetAnchors({0, 0}, {0, 0});
  At(panel, {40 + 280, 40 + 170});
  // Aligns the text inside its label and centres the label: 480 wide in a panel of 560, it leaves
  // 40 on either side.
  auto left = [&](Engine::Text& text, float y) {
    text.SetAlignment(Engine::Text::Align::Left);
    At(text.GetNode(), {0, y});
  };
  left(Label(panel, "Heading", "Heading", TextRole::Heading, {480, 56}), 118);
  left(Label(panel, "Score", "285", TextRole::Score, {480, 64}, Palette::kGold), 52);
  left(Label(panel, "Body", "Body text on a panel", TextRole::Body, {480, 44}), -8);
  left(Label(panel, "Muted", "Muted body text", TextRole::Body, {480, 44},
             Palette::kTextMutedOnDark),
       -56);
  Engine::Text& name = NameLabel(panel, "LongName", "Bartholomew Featherstonehaugh-Smythe",
                                 TextRole::Strong, {320, 44});
  name.SetAlignment(Engine::Text::Align::Left);
  // This label is 320 wide, so it is shifted by -80 to start at -240 like the 480-wide labels
  // around it.
  At(name.GetNode(), {-80, -104});
  left(Label(panel, "Caption", "Caption, the smallest size", TextRole::Caption, {480, 36}), -146);
}

void Seats(Node& canvas) {
  Node& panel = Panel(canvas, "Seats", {420, 340});
  panel.SetAnchors({0, 0}, {0, 0});
  // The bottom panels stand in a row, each placed by adding up what lies to its left: the margin
  // 40, the Texts panel's 560, a gap of 32, then half of this panel's 420. A new width in Texts
  // has to be carried into this sum and the one in Chart.
  At(panel, {40 + 560 + 32 + 210, 40 + 170});
  const char* names[] = {"Me", "Computer", "Alexandra the Great", "Kim"};
  for (int seat = 1; seat <= 4; ++seat) {
    // Seats count from 1 but the names from 0. The markers stand at 120, 62, 4 and -54, which
    // leaves room for the bar at -124.
    At(*SeatMarker(panel, "Seat" + std::to_string(seat), seat, names[seat - 1], 340)
            .GetNode()
            .Parent(),
       {0, 120 - 58.0f * static_cast<float>(seat - 1)});
  }
  // No progress is set, so the bar shows as it was made.
  ProgressBar empty = MakeProgressBar(panel, "Empty", {340, 16});
  At(empty.root, {0, -124});
}

void Chart(Node& canvas) {
  Node& panel = Panel(canvas, "Chart", {340, 340});
  panel.SetAnchors({0, 0}, {0, 0});
  At(panel, {40 + 560 + 32 + 420 + 32 + 170, 40 + 170});
  Node& pie = At(panel.AddChild("Pie"), {-70, 0});
  pie.SetSizeDelta({140, 140});
  auto& chart = pie.AddComponent<PieChart>();
  chart.SetRaycastTarget(false);
  chart.SetResolution(PieChart::kMaximumResolution);
  // The shares match the labels below: 8 won and 4 lost of 12 are 66.7 and 33.3 percent.
  chart.SetData({{Palette::kGold, 66.7f}, {Palette::kRed, 33.3f}});
  auto& won = Label(panel, "Won", "Won 8", TextRole::Strong, {140, 44});
  won.SetAlignment(Engine::Text::Align::Left);
  At(won.GetNode(), {90, 24});
  auto& lost = Label(panel, "Lost", "Lost 4", TextRole::Body, {140, 44}, Palette::kTextMutedOnDark);
  lost.SetAlignment(Engine::Text::Align::Left);
  At(lost.GetNode(), {90, -24});
}

void MeldArea(Node& canvas) {
  Node& area = Area(canvas, "MeldArea", {400, 150});
  area.SetAnchors({1, 0.5f}, {1, 0.5f});
  // Anchored at the middle of the right edge: 40 + 200 keeps the area's right side 40 from it.
  At(area, {-40 - 200, -205});
  Label(area, "Empty", "Melds go here", TextRole::Body, {360, 44}, Palette::kTextMutedOnDark);
}

// Cards over the felt, as the menus lay them in their carousel.
void MenuCards(Node& canvas) {
  Node& row = canvas.AddChild("MenuCards");
  row.Stretch();
  auto& shade = row.AddComponent<Engine::Image>();
  shade.SetColor(Palette::kShade);
  const char* titles[] = {"Online", "Regular", "Three Players", "Speed", "Partnership", "Persian"};
  // Two cards of full height, at -700 and -220.
  for (std::size_t i = 0; i < 2; ++i) {
    MenuCardFace card = MakeMenuCard(row, titles[i], Palette::kCards[i], titles[i]);
    At(card.root, {-700 + 480.0f * static_cast<float>(i), 0});
    Label(card.root, "Caption", i == 0 ? "Play for chips or with a friend" : "Won 8, lost 4",
          TextRole::Body, {380, 44})
        .GetNode()
        .SetAnchoredPosition({0, -MenuCardSize::kHeight / 2 + 80});
    Icon(card.art, "Picture", i == 0 ? Icons::kPublic : Icons::kStar, 200);
  }
  for (std::size_t i = 2; i < 6; ++i) {
    MenuCardFace card = MakeMenuCard(row, titles[i], Palette::kCards[i], titles[i],
                                     {MenuCardSize::kWidth, MenuCardSize::kHalfHeight});
    // The other four cards are half as many columns of two: i = 2 and 3 share the column at 260, i
    // = 4 and 5 the one at 740, even i on top. The step of 480 carries on from the full cards.
    const std::size_t columnIndex = (i - 2) / 2;
    const float column = static_cast<float>(columnIndex), top = (i - 2) % 2 == 0 ? 1.0f : -1.0f;
    // Half the difference in height lines the outer edges up: a top card's upper edge lies at
    // kHeight / 2, as a full card's does.
    At(card.root,
       {260 + 480 * column, top * (MenuCardSize::kHeight - MenuCardSize::kHalfHeight) / 2});
    Icon(card.art, "Lock", Icons::kLock, 64);
  }
}

void ScoreCard(Node& canvas) {
  Dialog dialog = DialogFrame(canvas, "ScoreCard", "Score card", {900, 940});
  // Three columns of 260 make 780, the width also given to the rule and the text fields.
  TableColumns columns{{260, 260, 260}, {std::nullopt, Palette::SeatInk(1), Palette::SeatInk(2)}};
  float y = 0;
  // Stacks rows downwards from the top of the dialog's body, with y as the upper edge of the next
  // one. With y at -100, a rule 3 high is centred at -101.5 and leaves y at -103. The order of the
  // calls is the order on the card, and a plain "y -=" between them is a gap.
  auto place = [&](Node& row, float height) {
    row.SetAnchors({0.5f, 1}, {0.5f, 1});
    At(row, {0, y - height / 2});
    y -= height;
  };
  place(TableRow(dialog.body, "Header", columns, {"Hand", "Me", "Computer"}, RowLook::Header),
        RowSize::kHeaderHeight);
  // The totals further down are typed in, not summed: 120 + 70 + 95 = 285 and 45 + 110 + 55 = 210.
  // Change them together.
  const char* rows[][3] = {{"1", "120", "45"}, {"2", "70", "110"}, {"3", "95", "55"}};
  for (int i = 0; i < 3; ++i) {
    place(TableRow(dialog.body, "Row" + std::to_string(i + 1), columns,
                   {rows[i][0], rows[i][1], rows[i][2]}, i % 2 ? RowLook::Plain : RowLook::Striped),
          RowSize::kHeight);
  }
  y -= 12;
  place(TableRule(dialog.body, "Rule", 780), 3);
  place(TableRow(dialog.body, "Total", columns, {"Total", "285", "210"}, RowLook::Total),
        RowSize::kTotalHeight);
  y -= 16;
  place(TextField(dialog.body, "NameField", "Your name", 780).GetNode(), FieldSize::kHeight);
  y -= 16;
  place(TextField(dialog.body, "PasswordField", "Password", 780, FieldKind::Password).GetNode(),
        FieldSize::kHeight);
  auto buttons = DialogButtons(dialog, {{"Continue", "Continue"}, {"Cancel", "Cancel"}});
  // The handlers outlive this function and its local dialog, so they keep a pointer to the shade
  // node. Destroying that node closes the whole dialog.
  Node* shade = &dialog.shade;
  for (Engine::Button* button : buttons) {
    button->Clicked.Bind([shade] { shade->Destroy(); });
  }
  DialogCloseButton(dialog).Clicked.Bind([shade] { shade->Destroy(); });
}

void DarkDialog(Node& canvas) {
  Dialog dialog = DialogFrame(canvas, "Leave", "Leave the game?", {820, 480}, DialogTheme::Dark);
  Paragraph(dialog.body, "Message",
            "The hand in play is lost, and the game is counted as a loss. Your coins stay yours.",
            {680, 0}, DialogText(dialog))
      .GetNode()
      .Stretch();
  // There is no close button here, so these two are the ways out, and both do no more than close
  // the dialog.
  auto buttons = DialogButtons(dialog, {{"Stay", "Stay"}, {"Leave", "Leave"}});
  Node* shade = &dialog.shade;
  for (Engine::Button* button : buttons) {
    button->Clicked.Bind([shade] { shade->Destroy(); });
  }
}

}  // namespace

void BuildWidgetSheet(Node& sceneRoot) {
  Node& canvas =
      sceneRoot.AddChild("Canvas", [](Node& node) { node.AddComponent<Engine::Canvas>(); });
  // Goes in first, so that the felt lies behind the widgets added after it.
  Backdrop(canvas);
  PlayerHeader(canvas);
  TopRight(canvas);
  Labels(canvas);
  Buttons(canvas);
  RoundButtons(canvas);
  Texts(canvas);
  Seats(canvas);
  Chart(canvas);
  MeldArea(canvas);
  // The handlers keep the canvas by pointer. They belong to buttons below it, so the canvas is
  // still there when one of them runs.
  Node* root = &canvas;
  // The lookups use their results unchecked, so they must follow Buttons, with its renaming, and
  // TopRight.
  canvas.Find("Buttons/ShowDialog")->GetComponent<Engine::Button>()->Clicked.Bind([root] {
    ScoreCard(*root);
  });
  canvas.Find("Buttons/ShowDarkDialog")->GetComponent<Engine::Button>()->Clicked.Bind([root] {
    DarkDialog(*root);
  });
  canvas.Find("TopBar/Menu")->GetComponent<Engine::Button>()->Clicked.Bind([root] {
    MenuCards(*root);
  });
}

void RegisterWidgetSheet(Engine::Runtime& runtime) {
  runtime.RegisterScene(kWidgetSheet, BuildWidgetSheet);
}

}  // namespace Testing
