// The first step of both interactive identifications: the current-shape (.poc) file read into
// the winding tables (its format shown on a help screen when there is none), the kind of rotor
// written to the protocol, the winding currents drawn over one period of the movement with one
// amplitude, and the question whether the calculation goes on.
#pragma once

#include <string>
#include <vector>

namespace quelm::ui {

inline constexpr int kPreviewPositions = 797;

struct IdentPreview {
  // 0 go on; 1 the user declined; else the reader's status (2: it has said why, any other: the
  // format help was shown; the reader's 1, a file with errors, among them).
  int status = 0;
  // No to the continue question: only then do the callers clear their run counts (a file that
  // could not be used ends the step as it found them).
  bool declined = false;
  int geometry_count = 0;  // windings found by the geometry, for the identification run
  int exc_present = 0, reluctance = 0, magnets = 0, se_current = 0;
  // The current the scan found: the excitation winding's (A), or without one the total of the
  // current-carrying regions (ampere-turns).
  float exc_current = 0.0f;
  std::string x_title, y_title;
  float y_range = 0.0f;          // the diagram shows -y_range .. y_range
  std::vector<float> positions;  // display units: mm, or degrees in polar models
  std::string protocol_line;
};

// The positions of the preview in the internal unit: 797 from 0 over the period (degrees of a
// polar model, else millimetres) in equal steps, ending at the period.
std::vector<double> preview_positions(float period, bool polar);
// The amplitudes as the preview draws them: the range is the largest magnitude (from 1e-20);
// a first amplitude below 1e-7 becomes 1 per unit and the range 1; then every winding takes the
// first winding's amplitude. True for per unit.
bool preview_amplitudes(std::vector<float>& amplitudes, float& range);
// The protocol line of the kind of rotor.
std::string rotor_kind_line(int exc_present, int magnets, int reluctance);

// `ident_current_preview`: the whole step; `psid_psiq` also sets the air-gap radius from the
// air-gap nodes. A blank `file_name` lets the user select the file. Nothing waits without a
// user (the question takes Yes).
void ident_current_preview(IdentPreview& p, bool psid_psiq, std::string file_name = {});

}  // namespace quelm::ui
