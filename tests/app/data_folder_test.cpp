/*
 * Checks which folder is chosen for the data, from the option and two environment values passed as
 * plain arguments, and that making it reports failure instead of throwing.
 */
#include "app/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(DataFolder, TheOptionThenXdgDataHomeThenHome) {
  EXPECT_EQ(DataFolderPath(fs::path("/d"), "/x", "/h"), fs::path("/d"));
  EXPECT_EQ(DataFolderPath(std::nullopt, "/x", "/h"), fs::path("/x/tallowen"));
  // A relative value is passed over just like an empty or absent one, and the home folder decides.
  EXPECT_EQ(DataFolderPath(std::nullopt, "relative", "/h"), fs::path("/h/.local/share/tallowen"));
  EXPECT_EQ(DataFolderPath(std::nullopt, "", "/h"), fs::path("/h/.local/share/tallowen"));
  EXPECT_EQ(DataFolderPath(std::nullopt, nullptr, "/h"), fs::path("/h/.local/share/tallowen"));
  EXPECT_FALSE(DataFolderPath(std::nullopt, nullptr, nullptr));
}

TEST(DataFolder, IsMadeWithItsParentsUnlessAFileIsInTheWay) {
  char pattern[] = "/tmp/tallowen-data-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path base = pattern;
  std::string error;
  EXPECT_TRUE(MakeDataFolder(base / "a" / "b", error)) << error;
  EXPECT_TRUE(fs::is_directory(base / "a" / "b"));
  EXPECT_TRUE(MakeDataFolder(base / "a" / "b", error)) << "an existing folder is fine";

  std::ofstream(base / "file") << "x";
  EXPECT_FALSE(MakeDataFolder(base / "file", error));
  // Here the file stands in a parent's place, so the folder below it cannot be made either.
  EXPECT_FALSE(MakeDataFolder(base / "file" / "below", error));
  EXPECT_FALSE(error.empty());
  fs::remove_all(base);
}

}  // namespace
