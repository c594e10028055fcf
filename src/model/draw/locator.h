// The locator: the one way the dialogs get a point of the model from the user (a click in the
// graphics window, coordinates typed into a value panel, or a record of a replayed input log),
// with its command line of thirteen view commands along the top of the window, so that the view
// can be cleared, blown up, zoomed, rescaled, the coordinate display toggled, the graphics
// changed, an exact position typed or the model origin moved in the middle of any pick dialog.
//
// A pick series starts with key 0 on entry and ends with key 46 ('.', Return, the right button
// or Exit); the windows blown up or zoomed in the series are then taken back (not for modes 4
// and 7). Key 0 returned is the caller's undo. Every event that changes the result is written
// to the input log. Nothing waits without a user: with no window and no log the series ends
// with key 46; a replay that ends inside a pick goes on with the window.
#pragma once

namespace quelm::model {

// Keys returned by `locate_rph`.
inline constexpr int kLocPicked = -1;
inline constexpr int kLocUndo = 0;
inline constexpr int kLocExposKey = 11;
inline constexpr int kLocComma = 44;
inline constexpr int kLocZoomPick = 45;
inline constexpr int kLocEnd = 46;
// Status returned by `locate_rph`.
inline constexpr int kLocStatusPick = 1;
inline constexpr int kLocStatusInset = 0;
inline constexpr int kLocStatusTyped = -1;
inline constexpr int kLocStatusTypedSnapped = 5;
inline constexpr int kLocStatusOriginMoved = 100;

// One point. |mode| chooses the snapping (1 geometry point or grid, 2 then the nearest node
// chain point, 5 node chain then geometry point, 3, 6, 8 raw, 7 raw and the windows of the
// series kept, 9 raw without the xy/rp command, 4 and 40 end a series without input (40 takes
// its windows back), 100 and above only permit the command line to be drawn); a negative mode
// marks every accepted point. x, y the point in metres; r, phi its polar form; status in: the
// pick distance mode of the snapping, out: how the point was got.
void locate_rph(int mode, float& x, float& y, int& key, float& r, float& phi, int& status);
// The point alone, for callers that need neither its polar form nor how it was got.
void locate_rph(int mode, float& x, float& y, int& key);

// The event record "%%GLOCAT: " x y key of the input log, while one is written and `log` holds.
void save_locator_position(float x, float y, int key, bool log = true);

// The drawing menu of the locator's Fgraf command: a bar of eight boxes (Mater, Windgs,
// Contour, V-lines, Nodes, Fe-Mesh, Hd-Copy, Subreg) that draws into the picture while a pick
// dialog runs, until a click outside it. The choices are logged under the mask MFPARA.
void fem_graphics_n(float& x, float& y);

}  // namespace quelm::model
