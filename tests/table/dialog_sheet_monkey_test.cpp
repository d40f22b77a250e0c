// Restless input over the table's dialogs: every dialog of the sheet opened, tapped, dragged and
// resized, also in the middle of its animations, with the application's managers behind it.

#include <gtest/gtest.h>

#include "support/app_driver.h"
#include "support/monkey.h"
#include "support/table_dialog_sheet.h"

namespace {

TEST(TableDialogsMonkey, RestlessInputOverEveryDialog) {
  auto run = [](std::uint64_t seed) {
    Testing::AppDriver::Options options;
    options.application = true;
    Testing::AppDriver driver(options);
    Testing::RegisterTableDialogSheet(driver.Runtime(), driver.App().BoardServices());
    driver.LoadScene(Testing::kTableDialogSheet);
    Testing::Monkey monkey(driver, seed);
    monkey.Steps(300);
    EXPECT_EQ(driver.Runtime().SceneName(), Testing::kTableDialogSheet) << monkey.Recent();
    return monkey.Recent();
  };
  EXPECT_EQ(run(11), run(11));
}

}  // namespace
