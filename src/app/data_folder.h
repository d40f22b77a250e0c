#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The folder that holds the player's data: the one given on the command line, else
// $XDG_DATA_HOME/tallowen (when that is an absolute path), else ~/.local/share/tallowen.
std::optional<std::filesystem::path> DataFolderPath(
    const std::optional<std::filesystem::path>& chosen, const char* xdgDataHome, const char* home);

// Makes the folder with its parents; false (with the reason in `error`) when it cannot be made or
// is not a folder.
bool MakeDataFolder(const std::filesystem::path& folder, std::string& error);
