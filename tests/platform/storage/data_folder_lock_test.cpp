/*
 * Checks that DataFolderLock::Acquire admits one holder to a folder at a time, first within one
 * process and then between a parent and its forked child. A refused call gives a false result and
 * fills in the refusal text; a granted lock lasts until its holder is reset or its process dies.
 */
#include "platform/storage/data_folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "temporary_folder.h"

namespace Engine {
namespace {

TEST(DataFolderLock, ASecondHolderIsRefusedWithAMessageNamingTheOption) {
  TemporaryFolder folder;
  std::string refusal;
  auto first = DataFolderLock::Acquire(folder.Path(), refusal);
  ASSERT_TRUE(first);
  EXPECT_TRUE(refusal.empty());

  EXPECT_FALSE(DataFolderLock::Acquire(folder.Path(), refusal));
  EXPECT_NE(refusal.find("--data-dir"), std::string::npos);
  EXPECT_NE(refusal.find(folder.Path().string()), std::string::npos);

  // A lock covers its own folder, so another folder can be taken while the first is still held.
  TemporaryFolder other;
  EXPECT_TRUE(DataFolderLock::Acquire(other.Path(), refusal));
  first.reset();
  EXPECT_TRUE(DataFolderLock::Acquire(folder.Path(), refusal));
}

TEST(DataFolderLock, AnotherProcessHoldsTheFolderUntilItIsKilled) {
  TemporaryFolder folder;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string refusal;
    auto lock = DataFolderLock::Acquire(folder.Path(), refusal);
    char held = lock ? 'y' : 'n';
    (void)!::write(ready[1], &held, 1);
    ::pause();
    ::_exit(0);
  }
  char held = 0;
  // Blocks until the child has tried for the lock, so that the parent's attempt below cannot come
  // first.
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  std::string refusal;
  EXPECT_FALSE(DataFolderLock::Acquire(folder.Path(), refusal));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(DataFolderLock::Acquire(folder.Path(), refusal));
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace Engine
