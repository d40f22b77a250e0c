/*
 * Exits with the parser's status if it gives one, otherwise runs the program.
 */
#include <variant>

#include "app/options.h"
#include "app/program.h"

int main(int argc, char** argv) {
  auto parsed = ParseOptions(argc, argv);
  if (const auto* exit = std::get_if<ExitNow>(&parsed)) return exit->status;
  return RunProgram(std::get<Options>(parsed));
}
