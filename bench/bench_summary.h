#pragma once

// The benchmarks' shared summary. Each program prints its own lines as it goes; scripts/bench
// names a file in TALLOWEN_BENCH_SUMMARY, where every figure also lands as one row, and prints
// those rows as one table at its end.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Bench {

// A number with its unit, as the table shows it.
inline std::string Number(double value, int decimals, const char* unit) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f %s", decimals, value, unit);
  return text;
}

// One row: the figure, what was measured (a median unless it says otherwise), its target and
// whether the measurement meets it. Outside scripts/bench it writes nothing.
inline void Summary(const std::string& figure, const std::string& measured,
                    const std::string& target, bool met) {
  const char* path = std::getenv("TALLOWEN_BENCH_SUMMARY");
  if (path == nullptr || *path == '\0') return;
  if (std::FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s\t%s\t%s\t%s\n", figure.c_str(), measured.c_str(), target.c_str(),
                 met ? "ok" : "short");
    std::fclose(file);
  }
}

}  // namespace Bench
