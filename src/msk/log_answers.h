// Who answers the masks' questions: the keyboard of an interactive run, or the input log that
// a quiet run (-b, -g) plays back.
#pragma once

namespace quelm::msk {

// Whether the masks' questions are answered: at the keyboard of an interactive run, or from
// the input log named on the command line of a quiet run. Such a run keeps asking after the
// log's end, so that the first question the log does not answer ends the run as any question
// of a quiet run does; a quiet run without a log answers nothing.
bool msk_answered();

}  // namespace quelm::msk
