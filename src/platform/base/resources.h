#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// What a resource is, which decides the file extensions tried for it.
enum class ResourceKind { Image, Sound, Font, Data };

// The packaged resources: a folder whose files are named by resource path ("Sounds/ButtonTap",
// "Data/Levels") without extension. A resource path never reaches outside the folder: paths that
// are absolute, hold "..", "." or empty parts, backslashes or NUL bytes are refused, and so is a
// file whose real location (after symbolic links) lies outside the folder.
class Resources {
 public:
  explicit Resources(std::filesystem::path root);

  // The folder to use: TALLOWEN_RESOURCES when set, else <executable folder>/../resources (the
  // build tree), else the installed folder, by default <executable folder>/../share/tallowen/
  // resources; none when none of these is a folder.
  static std::optional<Resources> Locate();
  // As Locate, for a given value of TALLOWEN_RESOURCES (empty or none: unset) and executable.
  static std::optional<Resources> Locate(const char* environmentRoot,
                                         const std::filesystem::path& executable);

  const std::filesystem::path& Root() const { return root_; }

  // The file of a resource, trying the extensions of `kind` in turn; none when the path is unsafe
  // or nothing matches. A path may carry its extension already ("Fonts/Inter-Regular.otf").
  std::optional<std::filesystem::path> Find(std::string_view resourcePath, ResourceKind kind) const;

  // The resource paths, without extension and in name order, of the files of `kind` directly in
  // `folder` ("Sprites/Sparkle" lists "Sprites/Sparkle/00", ...); empty when the folder is unsafe
  // or missing.
  std::vector<std::string> List(std::string_view folder, ResourceKind kind) const;

  // Whether a resource path stays inside the folder by its form alone.
  static bool IsSafePath(std::string_view resourcePath);

 private:
  std::optional<std::filesystem::path> Inside(const std::filesystem::path& candidate) const;

  std::filesystem::path root_;
};

}  // namespace Engine
