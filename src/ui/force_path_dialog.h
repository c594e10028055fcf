// The dialog of one force path of the fast calculations (mask MFPATH): whether the old path is
// kept, the path type and, for a polyline, whether it is closed.
#pragma once

namespace quelm::ui {

// Interactive path types of a force path.
inline constexpr int kForceArc = -1;
inline constexpr int kForcePolyline = 0;
inline constexpr int kForceCircle = 1;

struct ForcePathChoice {
  int keep_old = 0;       // "Old" chosen (1) or "New" (0); the caller may ignore it
  int type = kForcePolyline;
  int polyline_kind = 0;  // 0 closed, 1 open
};

// Opens MFPATH and asks the three choices, each taken with Enter; blank steps to the next
// alternative. `choice` holds the proposals on entry. With `linear` set only the polyline is
// offered. The mode is asked for a polyline only.
void force_path_dialog(ForcePathChoice& choice, bool linear);

}  // namespace quelm::ui
