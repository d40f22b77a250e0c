#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Holds the data folder for this copy of the game (an advisory lock on a file in it), so that a
// second copy on the same folder refuses to start. The lock ends with the object or the process.
class DataFolderLock {
 public:
  // Shown by the program when the folder is taken; {} is the folder.
  static constexpr std::string_view kInUseMessage =
      "Another copy of Tallowen is already using the data folder {}. Close it first, or start "
      "this one with --data-dir and another folder.";
  static constexpr std::string_view kFileName = "tallowen.lock";

  // The lock of `folder`, or nothing when another process holds it; then `refusal` is
  // kInUseMessage for that folder. A folder where no lock file can be made (a read-only disk)
  // is taken without a lock, with a warning, so that the game still starts.
  static std::optional<DataFolderLock> Acquire(const std::filesystem::path& folder,
                                               std::string& refusal);

  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

 private:
  explicit DataFolderLock(int descriptor) : descriptor_(descriptor) {}

  int descriptor_ = -1;
};

}  // namespace Engine
