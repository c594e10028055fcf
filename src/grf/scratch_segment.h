// The scratch segment "SCRATCH" of the current picture, into which transient drawing goes: it
// is deleted with the other scratch segments at the next plain redraw of the pictures.
#pragma once

namespace quelm::grf {

// 1 while the scratch segment is open, else 0.
int get_scratch_flag();
// Closes the open segment; a flag other than 0 then opens the scratch segment (created, or
// appended to when it exists).
void scratch_segment(int flag);

// Closes the scratch segment for the life of the object and opens it again at its end when it
// was open before: drawing in between goes to the screen (or into a segment opened meanwhile),
// not into the scratch segment.
class ScratchSegmentPause {
 public:
  ScratchSegmentPause();
  ~ScratchSegmentPause();
  ScratchSegmentPause(const ScratchSegmentPause&) = delete;
  ScratchSegmentPause& operator=(const ScratchSegmentPause&) = delete;

 private:
  int was_open_;
};

}  // namespace quelm::grf
