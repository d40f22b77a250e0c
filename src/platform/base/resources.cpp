/*
 * Finds the resource folder and turns resource paths into real files beneath it. Locate picks the
 * root and the constructor resolves its symbolic links. Find then checks a path by its form, tries
 * the extensions of the kind in order and hands the first existing file to Inside, which compares
 * real locations. List passes each name it meets back through Find, so it offers only paths that
 * Find can resolve.
 */
#include "platform/base/resources.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <system_error>

namespace Engine {

namespace fs = std::filesystem;

namespace {

// Where the installed program's resources lie, relative to its folder: the build takes it from the
// install layout.
constexpr std::string_view kInstalledResources = TALLOWEN_INSTALLED_RESOURCES;

// The spans view static arrays, so they stay valid after the call. Their order is the order of
// preference in Find.
std::span<const std::string_view> ExtensionsOf(ResourceKind kind) {
  // The empty extension comes first so that a path that names its file exactly still resolves.
  static constexpr std::array<std::string_view, 2> kImage{"", ".png"};
  static constexpr std::array<std::string_view, 4> kSound{"", ".ogg", ".wav", ".mp3"};
  static constexpr std::array<std::string_view, 3> kFont{"", ".otf", ".ttf"};
  static constexpr std::array<std::string_view, 4> kData{"", ".json", ".txt", ".csv"};
  switch (kind) {
    case ResourceKind::Image:
      return kImage;
    case ResourceKind::Sound:
      return kSound;
    case ResourceKind::Font:
      return kFont;
    case ResourceKind::Data:
      return kData;
  }
  return {};
}

// The error_code overload makes a missing or unreadable path count as "no folder" instead of
// throwing.
bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool IsFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

}  // namespace

Resources::Resources(fs::path root) : root_(std::move(root)) {
  std::error_code error;
  // Inside matches root_ against canonical paths part by part, so root_ must be canonical too. If
  // it cannot be resolved, for example because the folder is missing, the path stays as given.
  if (auto canonical = fs::canonical(root_, error); !error) root_ = std::move(canonical);
}

std::optional<Resources> Resources::Locate() {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  // When the link cannot be read, the empty path leaves the environment variable as the sole way
  // to find a folder.
  return Locate(std::getenv("TALLOWEN_RESOURCES"), error ? fs::path{} : executable);
}

std::optional<Resources> Resources::Locate(const char* environmentRoot,
                                           const fs::path& executable) {
  if (environmentRoot != nullptr && *environmentRoot != '\0') {
    // An explicit choice is kept even when wrong, rather than silently replaced.
    if (!IsFolder(environmentRoot)) return std::nullopt;
    return Resources(environmentRoot);
  }
  if (executable.empty()) return std::nullopt;
  const fs::path folder = executable.parent_path();
  // The first candidate that is a folder wins, so the build tree takes precedence over the
  // installed resources.
  for (const fs::path& candidate : {folder / ".." / "resources", folder / kInstalledResources}) {
    if (IsFolder(candidate)) return Resources(candidate);
  }
  return std::nullopt;
}

bool Resources::IsSafePath(std::string_view resourcePath) {
  if (resourcePath.empty() || resourcePath.front() == '/') return false;
  if (resourcePath.find('\0') != std::string_view::npos) return false;
  if (resourcePath.find('\\') != std::string_view::npos) return false;
  std::size_t start = 0;
  // The comparison is <= so that a trailing slash is caught: for "a/", start becomes 2, equal to
  // the size, and one more pass sees an empty last part and refuses the path.
  while (start <= resourcePath.size()) {
    std::size_t end = resourcePath.find('/', start);
    if (end == std::string_view::npos) end = resourcePath.size();
    const std::string_view part = resourcePath.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<fs::path> Resources::Find(std::string_view resourcePath, ResourceKind kind) const {
  if (!IsSafePath(resourcePath)) return std::nullopt;
  for (std::string_view extension : ExtensionsOf(kind)) {
    std::string name(resourcePath);
    name += extension;
    const fs::path candidate = root_ / name;
    if (!IsFile(candidate)) continue;
    // The first existing file decides the result: if it really lies outside the root, the answer
    // is none and no further extension is tried.
    return Inside(candidate);
  }
  return std::nullopt;
}

std::vector<std::string> Resources::List(std::string_view folder, ResourceKind kind) const {
  std::vector<std::string> paths;
  if (!IsSafePath(folder) || !IsFolder(root_ / fs::path(folder))) return paths;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(root_ / fs::path(folder), error)) {
    const std::string extension = entry.path().extension().string();
    const auto extensions = ExtensionsOf(kind);
    // Each extension list begins with the empty string, so a file without an extension would match
    // every kind unless it were skipped here. The match is case-sensitive.
    if (extension.empty() ||
        std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) {
      continue;
    }
    std::string path = std::string(folder) + "/" + entry.path().stem().string();
    // Find drops entries that only look right by name, such as a folder called "x.png" or a link
    // that leads outside the root.
    if (Find(path, kind)) paths.push_back(std::move(path));
  }
  // Directory iteration has no defined order, so the name order comes from this sort.
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::optional<fs::path> Resources::Inside(const fs::path& candidate) const {
  std::error_code error;
  const fs::path real = fs::canonical(candidate, error);
  if (error) return std::nullopt;
  // Compare whole components, so that "/res-other" does not pass for "/res".
  auto [rootEnd, realIt] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
  // The file is inside only if the whole root was matched: root /a/res against /a/b/x stops at
  // "res", short of the root's end, and is refused.
  if (rootEnd != root_.end()) return std::nullopt;
  return real;
}

}  // namespace Engine
