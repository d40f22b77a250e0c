/*
 * Builds the TLS context that the clients share, trusting the system's authorities plus an
 * optional extra file.
 */
#include "platform/services/client_tls.h"

#include "platform/base/log.h"

namespace Engine {

std::optional<boost::asio::ssl::context> ClientTlsContext(
    bool tls, const std::optional<std::filesystem::path>& extraAuthorities) {
  namespace ssl = boost::asio::ssl;
  if (!tls) return std::nullopt;
  std::optional<ssl::context> context(std::in_place, ssl::context::tls_client);
  context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                       ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
  context->set_default_verify_paths();
  if (extraAuthorities) {
    boost::system::error_code error;
    context->load_verify_file(extraAuthorities->string(), error);
    // An unreadable file is only logged: the context is still returned, with the default verify
    // paths.
    if (error) {
      Log::Error("Cannot read the certificates in {}: {}", extraAuthorities->string(),
                 error.message());
    }
  }
  // Asks for the certificate chain only; the host name is left to the connection.
  context->set_verify_mode(ssl::verify_peer);
  return context;
}

}  // namespace Engine
