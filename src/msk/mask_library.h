// Start and end of the mask library, its run modes and the accessors through which the rest
// of the program asks for the current mask, the run mode and the input-log state.
#pragma once

#include <string>
#include <string_view>

#include "msk/msk_state.h"

namespace quelm::msk {

// Run modes.
inline constexpr int kRunInteractive = 0;
inline constexpr int kRunBatch = 1;  // option -b with a script: quiet console, no graphics window
// Option -g, and -b playing an input log back: quiet console, the pictures drawn into the canvas.
inline constexpr int kRunQuietConsole = 2;

// The mask directory when P_MASKLIB is not set.
inline constexpr std::string_view kDefaultMaskDir = "C:/QUELM/FEMMASK/";

// Starts the library and shows the named mask (a directory may precede the name).
void mskinit(std::string_view name);
// Ends the library: terminal reset, PATCH file removed, units given back.
void mskfinit();
// Reads the options -b and -g of the program's arguments into the run mode; any other argument
// beginning with "-" stops the run with "Unknown parameter:" and the argument. The arguments
// after the script's name are the script's and are not read.
void msk_options();
int msk_get_mode();
void msk_set_mode(int mode);
// Whether an input log is being played back.
bool msk_replaying();
// Application keypad (on) or numeric keypad; flushes.
void msk_keypad(int on);
// The current mask name, blank padded or cut to `length`, and its window number.
void mskget_name(std::string& name, int& window, int length = kNameLength);
// The mask below the current overlay, its window number and the overlay depth; a blank name
// and zeros when no window is saved.
void mskget_prev_name(std::string& name, int& window, int& depth, int length = kNameLength);
// Input-log state: with set != 0 the replay flag and line count take the given values; with
// set 0 they are returned. The log unit is always returned.
void msklog_state(int set, int& writing, int& replaying, int& unit, int& count);
// Starts the replay of the input logs named on the command line (before the script's name).
void msk_replay_args();

}  // namespace quelm::msk
