#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Tallowen {

// The packaged data tables and word lists, read by resource path ("Data/Levels" is
// Data/Levels.json in the resources folder).
class DataTables {
 public:
  explicit DataTables(std::filesystem::path resourcesFolder)
      : folder_(std::move(resourcesFolder)) {}

  // The table's text; nothing when it is missing or unreadable.
  std::optional<std::string> Read(std::string_view resourcePath) const;
  // A text resource (a word list: "Dictionaries/profanity-blacklist" is its .txt file).
  std::optional<std::string> ReadText(std::string_view resourcePath) const;
  std::filesystem::path FileOf(std::string_view resourcePath) const;
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace Tallowen
