#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/backend_client_base.h"

namespace Engine {

// The backend of a server across the network: JSON over HTTP, plain for an http URL and TLS for
// https, with the server's certificate verified against the system's authorities (and
// `extraAuthorities`, when given) and its host name. A password or token goes over plain HTTP
// only to this computer (a loopback address or "localhost"); elsewhere such a call is refused with
// InsecureTransport and a reason fit for the dialog. Requests run on a thread of their own.
class HttpBackendClient final : public BackendClientBase {
 public:
  struct Options {
    std::optional<std::filesystem::path> extraAuthorities;  // PEM certificates also trusted
    double timeoutSeconds = 20;
  };

  // None when `url` is no http or https URL ("https://host[:port][/path]").
  static std::unique_ptr<HttpBackendClient> Create(std::string_view url, Options options);
  static std::unique_ptr<HttpBackendClient> Create(std::string_view url) {
    return Create(url, Options{});
  }
  ~HttpBackendClient() override;

 protected:
  void Transport(BackendRequest request, Completion done) override;
  std::optional<std::string> SecretRefusal() const override;

 private:
  struct Endpoint {
    bool tls = false;
    std::string host;  // without brackets
    std::string port;
    std::string prefix;  // the URL's path, before /backend/
  };
  class Network;

  HttpBackendClient(Endpoint endpoint, Options options);

  Endpoint endpoint_;
  Options options_;
  std::unique_ptr<Network> network_;
};

}  // namespace Engine
