// What every turbogenerator run shares beside the run steps: the drive kinds of all strands,
// the records a run writes into the protocol (free-format or in a format of its own; dropped
// without an open journal) and the message row of the run masks.
#pragma once

#include <array>
#include <string_view>

#include "io/units/fortran_io.h"
#include "model/turbo/sm_protocol.h"
#include "model/turbo/sm_strand_windings.h"

namespace quelm::calc {

using SmDrive = std::array<int, model::kSmStrands>;

// Every strand driven as `kind` (model::kSmDriveCurrent or model::kSmDriveFlux).
inline SmDrive sm_drive_all(int kind) {
  SmDrive d;
  d.fill(kind);
  return d;
}

// One free-format record into the protocol.
template <class... A>
void sm_prot_record(const A&... a) {
  const int unit = model::sm_prot_unit();
  if (unit > 0) io::write_list(unit, a...);
}

// One record in `format` into the protocol.
template <class... A>
void sm_prot_formatted(std::string_view format, const A&... a) {
  const int unit = model::sm_prot_unit();
  if (unit > 0) io::write_fmt(unit, format, a...);
}

// The message row of the run masks (row 24 from column 1, 75 characters).
void sm_show_message(int attr, std::string_view text);

}  // namespace quelm::calc
