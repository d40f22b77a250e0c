#pragma once

#include <filesystem>

// Writes a fresh self-signed certificate for "localhost" and 127.0.0.1 and its key into `folder`
// as certificate.pem and key.pem; a second call makes another, unrelated one.
void WriteTestCertificate(const std::filesystem::path& folder);
