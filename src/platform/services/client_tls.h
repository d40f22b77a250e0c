#pragma once

// For the clients' own sources only: it brings in Asio's TLS.

#include <boost/asio/ssl.hpp>
#include <filesystem>
#include <optional>

namespace Engine {

// The TLS set-up of our clients: TLS 1.2 or later, the system's authorities and `extra` ones,
// and the server's certificate verified. None without TLS.
std::optional<boost::asio::ssl::context> ClientTlsContext(
    bool tls, const std::optional<std::filesystem::path>& extraAuthorities);

}  // namespace Engine
