/*
 * Takes an exclusive flock on a file in the data folder and ties it to the life of a movable
 * object. A descriptor of -1 stands for an object that holds no lock, either because locking was
 * impossible or because the object was moved from. Closing the descriptor releases the lock, so
 * the destructor and move assignment need no separate unlock.
 */
#include "platform/storage/data_folder_lock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/base/log.h"

namespace Engine {

std::optional<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder,
                                                      std::string& refusal) {
  std::string file = (folder / kFileName).string();
  int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // A lock file that exists but cannot be written can still be locked, as flock accepts a
  // read-only descriptor.
  if (descriptor < 0) descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (descriptor < 0) {
    Log::Warning("The data folder {} cannot be locked ({}); starting without the lock",
                 folder.string(), std::generic_category().message(errno));
    return DataFolderLock(-1);
  }
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    // Kept before close(), which may overwrite errno.
    int error = errno;
    ::close(descriptor);
    if (error == EWOULDBLOCK) {
      refusal = fmt::format(fmt::runtime(kInUseMessage), folder.string());
      return std::nullopt;
    }
    Log::Warning("The data folder {} cannot be locked ({}); starting without the lock",
                 folder.string(), std::generic_category().message(error));
    return DataFolderLock(-1);
  }
  return DataFolderLock(descriptor);
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    // The lock held so far is given up before the other one is taken over.
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace Engine
