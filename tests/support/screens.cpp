#include "support/screens.h"

#include "app/backdrop_view.h"
#include "support/widget_sheet.h"

namespace Testing {
namespace {

bool OpenWidgetSheet(AppDriver& driver) {
  RegisterWidgetSheet(driver.Runtime());
  driver.LoadScene(kWidgetSheet);
  return driver.Find("ShowDialog") != nullptr;
}

}  // namespace

std::vector<ScreenEntry> AllScreens() {
  return {
      {"opening",
       [](AppDriver& driver) {
         driver.Show(std::make_unique<BackdropView>(driver.Graphics()));
         return true;
       }},
      {"widgets", OpenWidgetSheet},
      {"widgets-dialog",
       [](AppDriver& driver) { return OpenWidgetSheet(driver) && driver.Tap("ShowDialog"); }},
      {"widgets-dark-dialog",
       [](AppDriver& driver) { return OpenWidgetSheet(driver) && driver.Tap("ShowDarkDialog"); }},
  };
}

}  // namespace Testing
