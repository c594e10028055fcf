// A top-level X11 window that shows a canvas of the screen's size, run by a thread of its own:
// every X call is made on that thread. The drawing thread draws into the canvas (holding its
// mutex) and asks the window to show the changed part; the window thread repaints from the
// canvas on Expose, follows the window's size, and collects pointer clicks and keys for a
// caller that waits for one. Closing the window by the user calls the close callback on the
// window thread; the window is then gone and every request returns at once.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/rgba_canvas.h"

namespace quelm::platform {

// Mouse buttons of a click.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
// Key codes of the arrow keys; other keys give their character as a signed 8-bit code.
inline constexpr int kKeyUp = 400;
inline constexpr int kKeyDown = 401;
inline constexpr int kKeyLeft = 402;
inline constexpr int kKeyRight = 403;

// The name of the window property that tells whether a caller waits for a click or key.
inline constexpr const char* kWaitProperty = "QUELM_LOCATOR";

// What a click or key leaves for the waiting caller.
struct PointerInput {
  int x = 0, y = 0;  // pointer position in pixels: the click's, or for a key the last one seen
  int buttons = 0;   // kLeftButton and kRightButton, as held at the click
  int key = 0;       // the key's code, 0 for a click
};

class X11Window {
 public:
  struct Options {
    std::string display;  // the X display's name
    std::string title;
    std::string class_name;
    std::function<void()> on_close;  // called on the window thread when the user closes it
  };

  // Opens the display and shows the window (at three quarters of the screen's size); returns
  // null with the reason in `error` when the display cannot be opened or X11 is not built in.
  static std::unique_ptr<X11Window> open(Options options, std::string& error);
  ~X11Window();
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  // The canvas, of the screen's size: lock its mutex while drawing.
  Canvas& canvas();
  // The window's inner size in pixels.
  void client_size(int& width, int& height) const;
  // The X id of the window (for tests and tools).
  unsigned long window_id() const;
  bool closed() const;

  // Asks the window thread to show what was drawn into the canvas since the last call.
  void show_changes();
  // Asks the window thread to give the window this inner size.
  void resize(int width, int height);
  // Shows the cross cursor and raises the window, waits for a click or key, then shows the
  // "no" cursor again. False when the window is closed (or closes meanwhile).
  // While it waits, the window's property kWaitProperty (a STRING) reads "<n> wait <note>",
  // n counting the waits of the window; after the wait "<n> done". It is set once a click or
  // key would be taken, so that a tool driving the window knows when to give one and what
  // the caller makes of it (the note). `idle`, when given, is called before the wait and
  // then every few tenths of a second while it lasts, without any of the window's locks held:
  // the program acts there on requests of its signal handlers (a lost terminal), as in a
  // wait for a key of the console, and may end the process there.
  bool wait_input(PointerInput& input, const std::string& note = {}, void (*idle)() = nullptr);
  // The pointer position last seen in the window.
  void pointer(int& x, int& y) const;
  // Returns when the window shows everything drawn so far and every event that the X server
  // had sent before the call has been handled.
  void sync();

  struct Impl;

 private:
  explicit X11Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace quelm::platform
