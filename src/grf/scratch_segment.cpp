/*
 * Moves drawing into and out of one named segment and records in the view state which applies; the
 * pause object saves that record and replays it.
 */
#include "grf/scratch_segment.h"

#include <string_view>

#include "grf/grf_directory.h"
#include "grf/view_state.h"

namespace quelm::grf {

namespace {
constexpr std::string_view kScratchName = "SCRATCH";
}  // namespace

int get_scratch_flag() { return view().scratch_open; }

void scratch_segment(int flag) {
  g_close_segment();
  view().scratch_open = flag != 0 ? 1 : 0;
  if (flag != 0) g_create_segment(kScratchName);
}

ScratchSegmentPause::ScratchSegmentPause() : was_open_(get_scratch_flag()) { scratch_segment(0); }

// With a saved 0 this still closes a segment opened during the pause.
ScratchSegmentPause::~ScratchSegmentPause() { scratch_segment(was_open_); }

}  // namespace quelm::grf
