#pragma once

#include <memory>
#include <string>

#include "child_process.h"

// A virtual X display of its own, on a free display number that the server picks itself.
class XvfbServer {
 public:
  // Throws std::runtime_error when Xvfb cannot start.
  XvfbServer(int width, int height);
  ~XvfbServer();

  const std::string& Display() const { return display_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string display_;
  int width_;
  int height_;
};
