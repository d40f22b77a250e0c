#pragma once

#include <filesystem>
#include <string>

namespace Server {

// Runs `program -i -- recipient` without a shell, with `message` (headers and body) on its
// standard input, and waits for it at most `timeoutSeconds`. False, with the reason, unless it
// exited with status 0.
bool RunMailProgram(const std::filesystem::path& program, const std::string& recipient,
                    const std::string& message, double timeoutSeconds, std::string& failure);

}  // namespace Server
