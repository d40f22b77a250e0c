#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>
#include <string>

// A client connection to an X display, for looking at what a program shows on it.
class XDisplay {
 public:
  explicit XDisplay(const std::string& name) : display_(XOpenDisplay(name.c_str())) {}
  ~XDisplay() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  bool Open() const { return display_ != nullptr; }

  struct Colour {
    int r = 0, g = 0, b = 0;
  };
  // The colour shown at a point of the screen.
  Colour PixelAt(int x, int y) const {
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return {static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
            static_cast<int>(pixel & 0xff)};
  }

  // A top-level window by its title.
  std::optional<Window> Find(const std::string& title) const {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::optional<Window> found;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0) {
      return found;
    }
    // The title's property is read as it is, Latin-1 or UTF-8 (as SDL's message boxes set it).
    for (unsigned int i = 0; i < count && !found; ++i) {
      XTextProperty name{};
      if (XGetWMName(display_, children[i], &name) != 0 && name.value != nullptr) {
        if (title == std::string(reinterpret_cast<const char*>(name.value), name.nitems)) {
          found = children[i];
        }
        XFree(name.value);
      }
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  // Asks a window to close, as a window manager's close button does.
  void RequestClose(Window window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
  }

 private:
  Display* display_;
};
