// One point, or a polygon of points, in model coordinates: a click in the graphics window or
// values typed into the locator box MFPOSI, as the input device of the graphics parameters
// says. Typed values are millimetres (radius and angle in degrees in the polar co-system).
#pragma once

#include <span>

namespace quelm::ui {

// KEY values of `input_position`.
inline constexpr int kPosKeyPoint = -1;     // left button: a point was given
inline constexpr int kPosKeyMinus = 45;     // keypad <-> ended the typed input
inline constexpr int kPosKeyComma = 44;     // keypad <+> (the comma key)
inline constexpr int kPosKeyEnd = 46;       // right button or keypad <.>: end of the points
inline constexpr int kPosKeyOther = 998;    // RETURN, ENTER, arrows, PF1..PF4

// `PICKMODE` of `input_position`.
inline constexpr int kPickMainView = 1;
inline constexpr int kPickInset = 0;
inline constexpr int kPickKeyboard = -1;

// `input_position`: one point. `mark` is the marker symbol times ten; besides, -8 .. -1 snaps a
// click to the nearest node-chain point, -10 and below to the nearest geometry point. (x, y) in
// metres are the previous point on entry (the start values of typed input) and the point on
// return; r and phi (degrees) are set only by polar typed input. A click in the inset view is
// taken as the model point the inset shows there. The point is shown in the box and marked in
// the polyline colour; a snapped point (negative symbol) is not marked.
void input_position(int mark, float& x, float& y, int& key, float& r, float& phi, int& pick_mode);

// `input_position_win`: the same for the window-parameter menu. The box lies on the left of
// the screen (MFPOSIW), or where `input_position` puts it while the locator with keypad
// commands waits (`locator_cmd_active`). `mark` is the marker symbol itself; no snapping, and
// `key` is what the locator gave (-1 left, -3 right button, a key; a digit as its value, typed
// input as `input_position` maps it). Every answer is taken as a point, a click in the inset
// view as the model point shown there; typed values too. With `mark` positive the device and
// co-system are shown, the point of a click is shown (the polar angle as it comes, -180 .. 180)
// and the point is marked in `locator_colour`; otherwise nothing is shown or marked.
void input_position_win(int mark, float& x, float& y, int& key);

// `locate_with_view_cmds`: one position, while the locator's keys change the view (1 redraw,
// 2 points, 3 node chains, 4 model, 5 blow-up and 8 zoom-up window by two corners, 6 back one
// window, 7 reset the view, 9 graphics parameters, <-> inset view) and ask again; <,> switches
// to typed input once. |mode| is the
// marker symbol of the final mark (none for <.>); a negative mode starts the input with mode
// word -1. out1, out2 the position input's further outputs; search_code goes to the chain
// search after a zoom-up.
void locate_with_view_cmds(int mode, float& x, float& y, int& key, float& out1, float& out2,
                           int search_code);
// `locate_with_zoom`: the same without the further outputs.
void locate_with_zoom(int mode, float& x, float& y, int& key);

// `input_region_poly`: a closed region given point by point with the locator, ended with <.>;
// n the number of points in xs, ys (the closing side is not repeated).
void input_region_poly(int& n, std::span<float> xs, std::span<float> ys);

}  // namespace quelm::ui
