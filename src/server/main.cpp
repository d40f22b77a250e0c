/*
 * Turns the command line into options and runs the server, or exits with the parser's status.
 */
#include <variant>

#include "server/server_program.h"

int main(int argc, char** argv) {
  auto parsed = Server::ParseServerOptions(argc, argv);
  if (const auto* status = std::get_if<int>(&parsed)) return *status;
  return Server::RunServer(std::get<Server::ServerOptions>(parsed));
}
