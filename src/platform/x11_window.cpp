/*
 * Runs an X11 window on a thread of its own, where all the Xlib calls are made. Callers put
 * requests into a record shared under a mutex and write a byte to a pipe; the window thread wakes,
 * takes them up and reports back through a condition variable. Pixels go another way: callers draw
 * on a canvas with its own lock, from which the window thread copies changed or exposed parts.
 * Built without X11, the same interface opens no window.
 */
#include "platform/x11_window.h"

#include "base/errors.h"

#ifdef QUELM_HAVE_X11

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/program_threads.h"

namespace quelm::platform {

namespace {

constexpr Rgba kWindowGrey{128, 128, 128, 255};
// How often a wait for a click or key calls its idle routine.
constexpr std::chrono::milliseconds kIdlePeriod{200};

// An X error (a missing cursor font, a request on a window that went away meanwhile) leaves
// the window as it is; Xlib's own handler would end the process.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

// State of one window, kept on the heap so that the window thread's plain pointer to it stays
// valid when ownership moves into the X11Window.
struct X11Window::Impl {
  Options options;

  // Shared by the two threads, under `mutex`; `changed` tells the waiting side.
  mutable std::mutex mutex;
  std::condition_variable changed;
  bool ready = false;  // the window is up, or `error` says why not
  std::string error;
  bool closed = false;  // the window is gone
  bool stop = false;    // the owner ends the window thread
  int client_w = 0, client_h = 0;
  int pointer_x = 0, pointer_y = 0;
  bool waiting = false;   // a caller waits in `wait_input`
  bool answered = false;  // a click or key came for it
  PointerInput input;
  int cursor_wanted = 0, cursor_shown = 0;  // 0 the "no" cursor, 1 the cross
  bool raise = false;
  unsigned waits = 0;          // the waits so far
  std::string wait_text;       // the wait property's text to set
  bool wait_text_new = false;  // not yet set
  int resize_w = 0, resize_h = 0;  // a size asked for, 0 none
  bool show_asked = false;
  unsigned sync_asked = 0, sync_done = 0;
  unsigned long window_id = 0;
  std::unique_ptr<Canvas> canvas;  // made by the window thread before `ready`

  int wake_read = -1, wake_write = -1;
  std::thread thread;

  // Of the window thread alone.
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  GC gc = nullptr;
  XImage* image = nullptr;
  std::vector<char> image_bytes;
  std::array<unsigned long, 256> red{}, green{}, blue{};  // a channel's part of a pixel value
  Atom delete_atom = 0;
  Atom wait_atom = 0;
  Cursor no_cursor = 0, cross_cursor = 0;
  bool destroyed = false;

  ~Impl() {
    if (wake_read >= 0) ::close(wake_read);
    if (wake_write >= 0) ::close(wake_write);
  }

  void wake() {
    const char byte = 1;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] ssize_t n = ::write(wake_write, &byte, 1);
  }

  void fail(std::string why) {
    std::lock_guard lock(mutex);
    error = std::move(why);
    closed = true;
    ready = true;
    changed.notify_all();
  }

  void run();
  bool start_window();
  void end_window();
  void take_requests();
  void handle(XEvent& event);
  void answer(const PointerInput& given);
  void put(PixelRect r);
  void show_changed();
  void drain_events();
  unsigned long pixel_of(Rgba c) const { return red[c.r] | green[c.g] | blue[c.b]; }
};

namespace {

// The pixel values of one channel's 256 levels in a TrueColor visual's mask.
void channel_table(unsigned long mask, std::array<unsigned long, 256>& table) {
  const int shift = std::countr_zero(mask);
  const unsigned long top = mask >> shift;
  // Scales 0..255 to the channel's range with rounding, then moves it into place. For a mask of
  // 0x07e0 the shift is 5 and the top 63: level 128 gives (8064 + 127) / 255 = 32, stored as
  // 0x400.
  for (unsigned level = 0; level < 256; ++level)
    table[level] = ((level * top + 127) / 255) << shift;
}

}  // namespace

// Runs on the window thread. Each way out sets `ready`, through `fail` or at the end, since `open`
// waits for it without a time limit.
bool X11Window::Impl::start_window() {
  XSetErrorHandler(ignore_x_error);
  display = XOpenDisplay(options.display.c_str());
  if (!display) {
    fail("cannot open the X display \"" + options.display + "\"");
    return false;
  }
  const int screen = DefaultScreen(display);
  visual = DefaultVisual(display, screen);
  const int depth = DefaultDepth(display, screen);
  if (visual->c_class != TrueColor) {
    XCloseDisplay(display);
    fail("the X display \"" + options.display + "\" has no true-colour visual");
    return false;
  }
  channel_table(visual->red_mask, red);
  channel_table(visual->green_mask, green);
  channel_table(visual->blue_mask, blue);
  const int sw = DisplayWidth(display, screen), sh = DisplayHeight(display, screen);
  // Canvas and image are as large as the screen, so a resize of the window needs no new buffers.
  canvas = std::make_unique<Canvas>(sw, sh, kWindowGrey);
  image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                       static_cast<unsigned>(sw), static_cast<unsigned>(sh), 32, 0);
  // Xlib works out `bytes_per_line` itself when it is given as 0, so the buffer can be sized only
  // after the image is made.
  image_bytes.resize(static_cast<std::size_t>(image->bytes_per_line) *
                     static_cast<std::size_t>(sh));
  image->data = image_bytes.data();

  const int cw = sw * 3 / 4, ch = sh * 3 / 4;
  XSetWindowAttributes attributes{};
  attributes.background_pixel = pixel_of(kWindowGrey);
  attributes.event_mask =
      ExposureMask | KeyPressMask | ButtonPressMask | PointerMotionMask | StructureNotifyMask;
  window = XCreateWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(cw),
                         static_cast<unsigned>(ch), 0, depth, InputOutput, visual,
                         CWBackPixel | CWEventMask, &attributes);
  gc = DefaultGC(display, screen);
  XStoreName(display, window, options.title.c_str());
  XClassHint hint{};
  std::string res_name = "quelm";
  hint.res_name = res_name.data();
  hint.res_class = options.class_name.data();
  XSetClassHint(display, window, &hint);
  delete_atom = XInternAtom(display, "WM_DELETE_WINDOW", False);
  wait_atom = XInternAtom(display, kWaitProperty, False);
  // With this protocol the window manager sends a message for its close button; without it, it
  // would usually cut the connection, and Xlib would then end the process.
  XSetWMProtocols(display, window, &delete_atom, 1);
  no_cursor = XCreateFontCursor(display, XC_X_cursor);
  cross_cursor = XCreateFontCursor(display, XC_crosshair);
  XDefineCursor(display, window, no_cursor);
  XMapWindow(display, window);
  XSync(display, False);

  std::lock_guard lock(mutex);
  client_w = cw;
  client_h = ch;
  window_id = window;
  ready = true;
  changed.notify_all();
  return true;
}

void X11Window::Impl::end_window() {
  XFreeCursor(display, no_cursor);
  XFreeCursor(display, cross_cursor);
  image->data = nullptr;  // the bytes are ours
  XDestroyImage(image);
  if (!destroyed) XDestroyWindow(display, window);
  XCloseDisplay(display);
  display = nullptr;
}

// Copies a part of the canvas to the window; `x1` and `y1` lie just outside it. An exposed area at
// x 10 with width 20 comes as 10 to 30 and covers the pixels 10 to 29. Clipping keeps the loops
// inside the canvas.
void X11Window::Impl::put(PixelRect r) {
  r.x0 = std::max(r.x0, 0);
  r.y0 = std::max(r.y0, 0);
  r.x1 = std::min(r.x1, canvas->width());
  r.y1 = std::min(r.y1, canvas->height());
  if (r.empty()) return;
  // Whole 32-bit values can be copied when the image has this machine's byte order; otherwise
  // `XPutPixel` arranges the bytes of each pixel.
  const bool direct =
      image->bits_per_pixel == 32 &&
      image->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
  {
    std::lock_guard lock(canvas->mutex());
    for (int y = r.y0; y < r.y1; ++y) {
      const Rgba* source = canvas->row(y);
      if (direct) {
        char* line = image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
        for (int x = r.x0; x < r.x1; ++x) {
          const auto value = static_cast<std::uint32_t>(pixel_of(source[x]));
          std::memcpy(line + 4 * x, &value, 4);
        }
      } else {
        for (int x = r.x0; x < r.x1; ++x) XPutPixel(image, x, y, pixel_of(source[x]));
      }
    }
  }
  XPutImage(display, window, gc, image, r.x0, r.y0, r.x0, r.y0, static_cast<unsigned>(r.x1 - r.x0),
            static_cast<unsigned>(r.y1 - r.y0));
}

void X11Window::Impl::show_changed() {
  PixelRect r;
  {
    // Released before `put`, which takes the same lock itself.
    std::lock_guard lock(canvas->mutex());
    r = canvas->take_changed();
  }
  put(r);
}

void X11Window::Impl::answer(const PointerInput& given) {
  std::lock_guard lock(mutex);
  pointer_x = given.x;
  pointer_y = given.y;
  // Only a caller that waits takes a click or key; the others are dropped.
  if (!waiting || answered) return;
  input = given;
  answered = true;
  changed.notify_all();
}

void X11Window::Impl::handle(XEvent& event) {
  switch (event.type) {
    case Expose:
      put({event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
           event.xexpose.y + event.xexpose.height});
      break;
    case ConfigureNotify: {
      std::lock_guard lock(mutex);
      client_w = event.xconfigure.width;
      client_h = event.xconfigure.height;
      break;
    }
    case MotionNotify: {
      std::lock_guard lock(mutex);
      pointer_x = event.xmotion.x;
      pointer_y = event.xmotion.y;
      break;
    }
    case ButtonPress: {
      const XButtonEvent& b = event.xbutton;
      if (b.button != Button1 && b.button != Button3) break;
      PointerInput given{b.x, b.y, 0, 0};
      // `state` holds the buttons that were down before this press, so pressing the right one
      // while the left is held reports both.
      if (b.button == Button1 || (b.state & Button1Mask)) given.buttons |= kLeftButton;
      if (b.button == Button3 || (b.state & Button3Mask)) given.buttons |= kRightButton;
      answer(given);
      break;
    }
    case KeyPress: {
      int code = 0;
      // Index 0 is the key's symbol without modifiers, so an arrow counts as an arrow with Shift
      // held too.
      switch (XLookupKeysym(&event.xkey, 0)) {
        case XK_Up:
        case XK_KP_Up:
          code = kKeyUp;
          break;
        case XK_Down:
        case XK_KP_Down:
          code = kKeyDown;
          break;
        case XK_Left:
        case XK_KP_Left:
          code = kKeyLeft;
          break;
        case XK_Right:
        case XK_KP_Right:
          code = kKeyRight;
          break;
        default: {
          char text[8] = {};
          KeySym sym = 0;
          if (XLookupString(&event.xkey, text, sizeof text, &sym, nullptr) < 1)
            return;  // a modifier
          // Bytes above 127 become negative codes: 0xE9 gives -23.
          code = static_cast<signed char>(text[0]);
        }
      }
      PointerInput given;
      {
        // Released before `answer`, which locks the same non-recursive mutex.
        std::lock_guard lock(mutex);
        given = {pointer_x, pointer_y, 0, code};
      }
      answer(given);
      break;
    }
    case ClientMessage:
      // This only asks the server; `destroyed` is set when the DestroyNotify comes back, and the
      // loop in `run` ends then.
      if (static_cast<Atom>(event.xclient.data.l[0]) == delete_atom)
        XDestroyWindow(display, window);
      break;
    case DestroyNotify:
      if (event.xdestroywindow.window == window) destroyed = true;
      break;
    default:
      break;
  }
}

void X11Window::Impl::drain_events() {
  while (!destroyed && XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    handle(event);
  }
}

// Requests are copied out and cleared under the lock, but the X calls are made without it, so that
// callers are not held up by the server. A request made meanwhile wakes another round.
void X11Window::Impl::take_requests() {
  int cursor = 0, width = 0, height = 0;
  bool lift = false, show = false;
  unsigned sync = 0;
  {
    std::lock_guard lock(mutex);
    cursor = cursor_wanted;
    lift = raise;
    raise = false;
    width = resize_w;
    height = resize_h;
    resize_w = resize_h = 0;
    show = show_asked;
    show_asked = false;
    // Covers all tickets given out so far: with callers holding 4 and 5, one pass sets `sync_done`
    // to 5 and frees both.
    sync = sync_asked;
  }
  if (width > 0 && height > 0)
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (show) show_changed();
  std::string text;
  bool text_new = false;
  {
    std::lock_guard lock(mutex);
    text_new = wait_text_new;
    wait_text_new = false;
    if (text_new) text = wait_text;
  }
  // Before the cursor's change and its round trip: the property stands once the wait shows.
  if (text_new)
    XChangeProperty(display, window, wait_atom, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
  bool cursor_changed = false;
  {
    std::lock_guard lock(mutex);
    cursor_changed = cursor != cursor_shown;
  }
  if (cursor_changed || lift) {
    XDefineCursor(display, window, cursor ? cross_cursor : no_cursor);
    if (lift) XRaiseWindow(display, window);
    XSync(display, False);
    std::lock_guard lock(mutex);
    cursor_shown = cursor;
    changed.notify_all();
  }
  bool sync_wanted = false;
  {
    std::lock_guard lock(mutex);
    sync_wanted = sync != sync_done;
  }
  if (sync_wanted) {
    // A round trip brings every event the server sent before; then what was drawn is shown.
    XSync(display, False);
    drain_events();
    // `sync_done` stays behind here; the waiting callers are freed by `closed`, which `run` sets.
    if (destroyed) return;
    show_changed();
    XSync(display, False);
    std::lock_guard lock(mutex);
    sync_done = sync;
    changed.notify_all();
  }
}

void X11Window::Impl::run() {
  if (!start_window()) return;
  for (;;) {
    drain_events();
    if (destroyed) break;
    {
      std::lock_guard lock(mutex);
      if (stop) break;
    }
    take_requests();
    if (destroyed) break;
    XFlush(display);
    // `XSync` in `take_requests` can move events into Xlib's own queue, where `poll` on the
    // connection does not see them; sleeping now would leave them unhandled until something else
    // arrived.
    if (XPending(display) > 0) continue;
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {wake_read, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
    if (fds[1].revents & POLLIN) {
      char bytes[64];
      while (::read(wake_read, bytes, sizeof bytes) > 0) {
      }
    }
  }
  const bool by_user = destroyed;
  end_window();
  // The close callback goes first, so that a caller woken by the close finds its request.
  if (by_user && options.on_close) options.on_close();
  std::lock_guard lock(mutex);
  closed = true;
  changed.notify_all();
}

// Starts the window thread and waits until it has either a window or a reason for having none.
// Null comes back with `error` set when the pipe or the window fails; a thread that cannot be
// started throws `FatalError` instead.
std::unique_ptr<X11Window> X11Window::open(Options options, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->options = std::move(options);
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return nullptr;
  }
  impl->wake_read = fds[0];
  impl->wake_write = fds[1];
  try {
    impl->thread = start_thread([p = impl.get()] { p->run(); });
  } catch (const std::system_error& e) {
    QUELM_THROW(FatalError, std::string("beginthread: Fatal Error: ") + e.what());
  }
  {
    std::unique_lock lock(impl->mutex);
    impl->changed.wait(lock, [&] { return impl->ready; });
    if (impl->error.empty()) return std::unique_ptr<X11Window>(new X11Window(std::move(impl)));
    error = impl->error;
  }
  impl->thread.join();
  return nullptr;
}

X11Window::X11Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11Window::~X11Window() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stop = true;
  }
  impl_->wake();
  // A window closed by the user leaves a thread that has finished but is still joinable, so it has
  // to be joined here as well.
  if (!impl_->thread.joinable()) return;
  // The window thread itself may end the process (through the close callback).
  if (impl_->thread.get_id() == std::this_thread::get_id())
    impl_->thread.detach();
  else
    impl_->thread.join();
}

// Needs no lock for the pointer, which is set before `open` returns and not replaced; the pixels
// are guarded by the canvas's own mutex.
Canvas& X11Window::canvas() { return *impl_->canvas; }

void X11Window::client_size(int& width, int& height) const {
  std::lock_guard lock(impl_->mutex);
  width = impl_->client_w;
  height = impl_->client_h;
}

unsigned long X11Window::window_id() const { return impl_->window_id; }

bool X11Window::closed() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->closed;
}

void X11Window::show_changes() {
  Impl& s = *impl_;
  std::lock_guard lock(s.mutex);
  // A request not yet taken up covers this change as well, so a burst of drawing calls causes one
  // wake-up.
  if (s.closed || s.show_asked) return;
  s.show_asked = true;
  s.wake();
}

// The latest size wins if several come before the window thread looks; one with a zero or negative
// side is dropped there. `client_size` follows when the server reports the new size.
void X11Window::resize(int width, int height) {
  Impl& s = *impl_;
  std::lock_guard lock(s.mutex);
  if (s.closed) return;
  s.resize_w = width;
  s.resize_h = height;
  s.wake();
}

// Waits for one click or key; those before the call do not count. There is one `waiting` flag and
// one `input`, so one caller may wait at a time. False means the window closed without an answer.
bool X11Window::wait_input(PointerInput& input, const std::string& note, void (*idle)()) {
  Impl& s = *impl_;
  std::unique_lock lock(s.mutex);
  if (s.closed) return false;
  s.answered = false;
  s.waiting = true;
  s.cursor_wanted = 1;
  s.raise = true;
  const std::string count = std::to_string(++s.waits);
  // The third wait with the note "menu" gives "3 wait menu", and later "3 done"; the number tells
  // one wait from the next.
  s.wait_text = count + " wait" + (note.empty() ? "" : " " + note);
  s.wait_text_new = true;
  s.wake();
  const auto taken = [&] { return s.answered || s.closed; };
  if (idle == nullptr) {
    s.changed.wait(lock, taken);
  } else {
    while (!taken()) {
      // `idle` runs without the lock, so that the window thread can store an answer meanwhile. It
      // runs at once, then again after each 200 ms without an answer.
      lock.unlock();
      idle();
      lock.lock();
      s.changed.wait_for(lock, kIdlePeriod, taken);
    }
  }
  s.waiting = false;
  const bool got = s.answered;
  if (got) input = s.input;
  s.wait_text = count + " done";
  s.wait_text_new = true;
  s.cursor_wanted = 0;
  s.wake();
  // Once the cross was shown, this holds the caller until the server has confirmed the cursor's
  // change back.
  s.changed.wait(lock, [&] { return s.cursor_shown == 0 || s.closed; });
  return got;
}

void X11Window::pointer(int& x, int& y) const {
  std::lock_guard lock(impl_->mutex);
  x = impl_->pointer_x;
  y = impl_->pointer_y;
}

// Waits until the window thread has shown what was drawn before the call and the server has
// processed it; a window that closes ends the wait too.
void X11Window::sync() {
  Impl& s = *impl_;
  std::unique_lock lock(s.mutex);
  if (s.closed) return;
  const unsigned ticket = ++s.sync_asked;
  s.wake();
  s.changed.wait(lock, [&] { return s.sync_done >= ticket || s.closed; });
}

}  // namespace quelm::platform

#else  // no X11: there is never a window

namespace quelm::platform {

struct X11Window::Impl {};

// No object is ever made in this build, so the methods below mainly satisfy the linker; they
// answer as for a closed window.
std::unique_ptr<X11Window> X11Window::open(Options, std::string& error) {
  error = "this build has no X11 window";
  return nullptr;
}
X11Window::X11Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11Window::~X11Window() = default;
Canvas& X11Window::canvas() { QUELM_THROW(FatalError, "no X11 window"); }
void X11Window::client_size(int& width, int& height) const { width = height = 0; }
unsigned long X11Window::window_id() const { return 0; }
bool X11Window::closed() const { return true; }
void X11Window::show_changes() {}
void X11Window::resize(int, int) {}
bool X11Window::wait_input(PointerInput&, const std::string&, void (*)()) { return false; }
void X11Window::pointer(int& x, int& y) const { x = y = 0; }
void X11Window::sync() {}

}  // namespace quelm::platform

#endif
