// The roads by which the process ends, and the requests that signal handlers record for the
// main thread.
//
// A close request (SIGHUP when the terminal goes away, SIGTERM, SIGINT while no Ctrl-C handler of
// the program is installed, and the user closing the graphics window) is only recorded by the
// signal handler or the window's thread. The main thread acts on it at its next safe point (a key
// wait, the main loop, a script statement): it saves the model under its current name
// (qsl/runtime/model_final_save.h), gives the terminal back and ends the process. So the save
// never runs beside a change of the main thread. The save writes nothing to the terminal, which
// may be gone. A second request before that ends the process at once, without a save (a new file
// that a save was writing is removed, the model files stay as they were); a hang-up is no second
// request, since the end of a terminal comes as the end of its input and as SIGHUP.
//
// While a model is open, Ctrl-C only sets `break_flag` (base/work_control.h), which long loops
// poll and clear. The interrupt handler only leaves a note (msk/terminal_services.h); the main
// thread takes it at its next key read, while it awaits a key, or when a loop asks for
// `break_flag`, and only then sets the flag, arms the other Ctrl-C routine and breaks off an
// input-log replay.
#pragma once

#include <atomic>
#include <csignal>

namespace quelm::app {

struct ExitRoads {
  // Written by the signal handlers and the graphics window's thread, read by the main thread.
  std::atomic<int> close_signal = 0;            // the signal of a pending close request, 0 none
  std::atomic<bool> window_closed = false;      // the request came from the graphics window
  static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
                "the close request is written by signal handlers");
  bool closing = false;                         // the close road is being taken
  bool input_closed = false;                    // the request came from the end of the input
  bool end_handlers_registered = false;         // the exit handler that installs the close
                                                // handlers of the process's end is registered
};

}  // namespace quelm::app

namespace quelm {

// Installs the handlers of the close signals, the key wait's hook that acts on them, the query
// of the safe points of long work and the hook of the end of the terminal input; ignores the
// signal of a file size limit, so that a write past it fails and is reported. Once the process
// ends (std::exit, the return from main) a close signal only ends it with the failure status,
// since the program state goes with the static objects then.
void install_close_handlers();
// Records a close request for the signal (the console road).
void exit_on_close(int signal);
// Records the close request of the user closing the graphics window (on the window's thread).
void close_on_window_closed();
bool close_requested();
// At a safe point of the main thread: when a close was requested, takes the close road (save,
// terminal given back, "Hangup.", "Terminated.", "Interrupt." or "Graphics window closed." on
// standard error, status 1);
// otherwise returns at once.
void act_on_close_request();
// The terminal input has ended: the close road ("Terminal input closed." on standard error,
// status 1), the model saved when one is open.
void close_on_input_end();

// The two Ctrl-C routines of the mask library, which arm each other in turn: each sets
// `break_flag`, installs the other for the next Ctrl-C and, while an input log is played back,
// ends the replay at its next line ("Log-file reading broken by ^C").
void ctrl_c_handler();
void ctrl_c_rearm();

}  // namespace quelm
