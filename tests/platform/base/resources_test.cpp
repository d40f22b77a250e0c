/*
 * Builds a small resource tree in a fresh temporary folder for each test and checks lookup,
 * listing, path checks and the choice of the root against real files. The fixture also puts files
 * outside the root, so a lookup that strays would find something and fail the test. Expected paths
 * go through canonical, because results come back with symbolic links resolved.
 */
#include "platform/base/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace Engine {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so the pattern must be a writable array
    // and not a string literal.
    char pattern[] = "/tmp/tallowen-resources-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base_ = pattern;
    root_ = base_ / "res";
    for (const char* file : {"Cards/AS.png", "Sounds/ButtonTap.wav", "Data/Levels.json",
                             "Fonts/Inter-Regular.otf", "Backdrops/Felt.png", "Readme"}) {
      Touch(root_ / file);
    }
    Touch(base_ / "secret.png");
    // This folder's name begins with the root's own name, res, so a check that compared paths as
    // plain text prefixes would let it in.
    Touch(base_ / "res-other" / "Sibling.png");
    // A folder with an image's extension: a lookup that tested for mere existence would return it.
    fs::create_directories(root_ / "Folder.png");
  }
  void TearDown() override { fs::remove_all(base_); }

  static void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
  }

  fs::path base_;
  fs::path root_;
};

TEST_F(ResourcesTest, FindsAResourceByPathWithTheExtensionsOfItsKind) {
  Resources resources(root_);
  const fs::path root = fs::canonical(root_);
  EXPECT_EQ(resources.Find("Cards/AS", ResourceKind::Image), root / "Cards/AS.png");
  EXPECT_EQ(resources.Find("Sounds/ButtonTap", ResourceKind::Sound), root / "Sounds/ButtonTap.wav");
  EXPECT_EQ(resources.Find("Data/Levels", ResourceKind::Data), root / "Data/Levels.json");
  // A name that already carries its extension is found as it stands, and so is one that has no
  // extension at all.
  EXPECT_EQ(resources.Find("Fonts/Inter-Regular.otf", ResourceKind::Font),
            root / "Fonts/Inter-Regular.otf");
  EXPECT_EQ(resources.Find("Readme", ResourceKind::Data), root / "Readme");

  EXPECT_FALSE(resources.Find("Cards/AS", ResourceKind::Sound));
  EXPECT_FALSE(resources.Find("Cards/KS", ResourceKind::Image));
  EXPECT_FALSE(resources.Find("Folder", ResourceKind::Image)) << "a folder is not a resource";
}

TEST_F(ResourcesTest, ListsTheResourcesOfAKindInAFolderInNameOrder) {
  for (const char* file :
       {"Sprites/Spark/01.png", "Sprites/Spark/00.png", "Sprites/Spark/notes.txt"}) {
    // 01 is made before 00, so the expected order has to come from List and not from the order of
    // creation.
    Touch(root_ / file);
  }
  fs::create_directories(root_ / "Sprites/Spark/Inner.png");
  Resources resources(root_);
  EXPECT_EQ(resources.List("Sprites/Spark", ResourceKind::Image),
            (std::vector<std::string>{"Sprites/Spark/00", "Sprites/Spark/01"}));
  EXPECT_TRUE(resources.List("Sprites/Missing", ResourceKind::Image).empty());
  // The path leads back to the very folder listed above, but it climbs out of the root on the way
  // and so gives nothing.
  EXPECT_TRUE(resources.List("../res/Sprites/Spark", ResourceKind::Image).empty());
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheFolderAreRefused) {
  Resources resources(root_);
  // The explicit length keeps the NUL inside the string: 8 characters, the NUL and 4 more make 13.
  // Without it the string would end at "Cards/AS", which is a valid path.
  const std::string withNul("Cards/AS\0.png", 13);
  for (const std::string& path :
       {std::string(""), std::string("/etc/passwd"), std::string("../secret"),
        std::string("Cards/../../secret"), std::string("Cards/../AS"), std::string("./Cards/AS"),
        std::string("Cards//AS"), std::string("Cards/AS/"), std::string("Cards\\AS"),
        std::string("../res-other/Sibling"), withNul}) {
    EXPECT_FALSE(Resources::IsSafePath(path)) << path;
    EXPECT_FALSE(resources.Find(path, ResourceKind::Image)) << path;
  }
  EXPECT_TRUE(Resources::IsSafePath("Cards/AS"));
  // Two dots within a longer name are ordinary characters; it is the whole component ".." that is
  // refused.
  EXPECT_TRUE(Resources::IsSafePath("Themes/Classic..Blue/Back"));
}

TEST_F(ResourcesTest, SymbolicLinksMayNotPointOutOfTheFolder) {
  fs::create_symlink(base_ / "secret.png", root_ / "Cards/Out.png");
  fs::create_symlink(base_ / "res-other", root_ / "Other");
  fs::create_symlink(root_ / "Cards/AS.png", root_ / "Cards/Alias.png");
  Resources resources(root_);
  EXPECT_FALSE(resources.Find("Cards/Out", ResourceKind::Image));
  EXPECT_FALSE(resources.Find("Other/Sibling", ResourceKind::Image));
  EXPECT_EQ(resources.Find("Cards/Alias", ResourceKind::Image),
            fs::canonical(root_ / "Cards/AS.png"));
}

TEST_F(ResourcesTest, TheRootComesFromTheEnvironmentElseBesideTheProgram) {
  const fs::path program = base_ / "bin" / "tallowen";
  const fs::path installed = base_ / "share" / "tallowen" / "resources";
  fs::create_directories(installed);
  fs::create_directories(program.parent_path());

  auto chosen = Resources::Locate(root_.c_str(), program);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->Root(), fs::canonical(root_));
  EXPECT_FALSE(Resources::Locate((base_ / "nowhere").c_str(), program))
      << "a wrong explicit folder is an error, not a reason to look elsewhere";

  auto beside = Resources::Locate(nullptr, program);
  ASSERT_TRUE(beside);
  EXPECT_EQ(beside->Root(), fs::canonical(installed));

  // Both candidate folders now exist, and the one directly beside bin wins over the one below
  // share.
  fs::create_directories(base_ / "resources");
  beside = Resources::Locate("", program);
  ASSERT_TRUE(beside);
  EXPECT_EQ(beside->Root(), fs::canonical(base_ / "resources"));

  // For a program in res/Cards the search would look beside it in res, which holds neither a
  // resources nor a share folder.
  EXPECT_FALSE(Resources::Locate(nullptr, base_ / "res" / "Cards" / "tallowen"));
}

}  // namespace
}  // namespace Engine
