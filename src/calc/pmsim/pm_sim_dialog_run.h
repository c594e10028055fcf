// The simulation of the interactive run of a synchronous machine (permanent magnets, an
// excitation winding or a reluctance rotor) once its dialogue has settled what to compute:
// the record of the run (`PmSimFlags`, filled by the questions, masks and path picks of
// ui/pmmotor), the core `calc_pmysn` on it and the result sections of the run.
#pragma once

#include <array>
#include <vector>

#include "calc/pmsim/calc_pmysn.h"

namespace quelm::calc {

// The flags of one run, passed through its steps.
struct PmSimFlags {
  int noload = 0, load = 0, optimise = 0;
  int motor = 1;
  int step_size = 1;   // 1: the engine chooses the move step
  int error = 0;
  int reluctance = 0, excited = 0, magnets = 0;
  int linear = 0;      // the linear-motor flag
  int force_density = 0;
  float speed = 0.0f;
  int group = 11, entry = 9;  // the catalogue entry of the motor data
  float current = 0.0f;       // peak winding current of the motor data
  float angle = 0.0f;         // current angle of the motor data
  float period = 0.0f;        // movement period of the motor data
  std::array<float, 15> values{};  // VAL_1 .. VAL_15 of the motor data as accepted
  int movie_kind = 0;         // picture kind of the movie files: 0 none, 1 .. 3
  std::vector<float> saved_amplitudes;
  std::vector<int> side_files;  // force-density and field-strength files, closed at the end
  int path_noload_unit = 0, path_load_unit = 0;
  int noload_unit = 0, load_unit = 0;
  // The force-density files of the further paths: 17 per path, the no-load file first, then
  // the load file.
  std::array<int, 51> line_units{};
  int field_unit = 0;  // the field-strength file "hxy" of a long run
  bool returned = false;  // the user stopped before the simulation: no end steps
};

// The force-density files of the situation computed (the load situation when it is, else the
// no-load one; current step 0 of the file names): "PLT1" or "PLT0", and "PLT31j" or "PLT30j"
// for every further path j of the run's extra lines; kept in `f.side_files` to be closed at
// the end.
void pm_sim_density_files(PmSimFlags& f);

// The simulation of the run: one current angle (the motor data's), the windings' currents
// cleared, the core on the flags with `services` (the model's magnets added for the excitation
// section) and a picture of every position in the movie's kind (the field plot of the runs put
// back after it); the machine's omega kept through the run. `f.error` is 0 after a run the core
// accepts, else its status.
void pm_sim_dialog_simulate(PmSimFlags& f, PmSimServices services);

// The result sections of a run over three positions or more: the RMS current of the results,
// the no-load page, "Machine Data:", the identification pages after both situations and the
// d/q parameters after a load run; the result switch set and a rotating machine left in polar
// co-ordinates. False (nothing written) for fewer positions.
bool pm_sim_dialog_sections(const PmSimFlags& f, int result_unit);

}  // namespace quelm::calc
