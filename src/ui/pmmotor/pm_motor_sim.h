// The interactive simulation of a synchronous machine (permanent magnets, an excitation winding
// or a reluctance rotor) over its move positions, with and without load, started from the
// motor calculation menu: the questions of what to simulate, the current file and its check,
// the motor data, the flux regions, the movement and the torque paths; the simulation and its
// result sections are calc/pmsim/pm_sim_dialog_run's.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "calc/pmsim/pm_sim_current_curves.h"
#include "calc/pmsim/pm_sim_dialog_run.h"

namespace quelm::ui {

// The questions of the run.
inline constexpr const char* kPmSimAskFe = " Simulation  FE ? ( Yes ) from File Sym ? ( No )";
inline constexpr const char* kPmSimAskNoLoad = " Calculate no-load situation only? ( Yes/No )";
inline constexpr const char* kPmSimAskLoad = " Calculate load situation only? ( Yes/No )";
inline constexpr const char* kPmSimAskOptimise = " Optimize Angle I vs. Up ? ( Yes/No )";
inline constexpr const char* kPmSimAskMovie = " Make movie files (Max. 999) ? ( Yes/No )";
inline constexpr const char* kPmSimAskForce =
    "Evaluate radial and tangential force density ? ( Yes/No )";
inline constexpr const char* kPmSimAskMorePaths =
    "Use additional path to calculate force density? ( no/yes )";
inline constexpr const char* kPmSimAskContinueFe = " Continue FE-calculation ? ( No/Yes )";
inline constexpr const char* kPmSimAskChangeData = "Would you like to change motor data ? ( Yes/No )";
inline constexpr const char* kPmSimAskSecondPath = " Define Force/Move-path in second air gap ( No/Yes )";
inline constexpr const char* kPmSimAskContinueSim = " Continue with the simulation ( Yes/No )";
inline constexpr const char* kPmSimAskStepSize =
    "Use step size given by \"Number of steps\" and move range ?( Yes/No )";
inline constexpr const char* kPmSimStartLine = "PM-Motor calculation";
inline constexpr const char* kPmSimEndLine = "End PM/Reluctancemotor calculation";
// The title lines of the result file: a magnet machine, and a machine with an excitation
// winding (this one only when the file is opened after the current check).
inline constexpr const char* kPmSimMagnetHeader = "*****    Permanet-Magnet-Synchronous-Motor   ***";
inline constexpr const char* kPmSimExcitedHeader = "*****    Current-excited-Synchronous-Motor   ***";
inline constexpr const char* kPmSimNoPoc = " No input file, Use editor to make file with name.poc";
inline constexpr const char* kPmSimFewSteps = " Movesteps < 2, Load only ";

// The flags of one run, passed through its steps (the record of calc/pmsim/pm_sim_dialog_run).
using calc::PmSimFlags;

// `fem_pm_syn_motor_sim`: the whole run. `title` is the run title (80 characters); `current`
// and `period` receive the peak current and the movement period of the motor data (0 when
// the run ends before the mask).
void fem_pm_syn_motor_sim(float& pass_1, float& pass_2, std::string& title, float& current,
                          float& period);

// The steps of the run, each working on the shared machine records.
// The current file read, its format shown when there is none, the currents of one period
// drawn, "Continue FE-calculation ?": `f.error` 0 to go on.
void pm_sim_current_check(PmSimFlags& f, const std::string& title);
// The y title and sum of the last current check (for the drawing and its tests).
using calc::PmSimCurrentPlot;
const PmSimCurrentPlot& pm_sim_last_current_plot();
// " Make movie files (Max. 999) ?": on Yes the picture kind of the movie (stored with the
// machine results, 0 without movie) and the orientation of the pictures for the run.
void pm_sim_movie(PmSimFlags& f);
// The motor data mask until "Would you like to change motor data ?" is answered No.
void pm_sim_motor_data(PmSimFlags& f, const std::string& title);
// The flux regions, the movement, the frequency, the steps and the torque paths.
void pm_sim_paths(PmSimFlags& f, const std::string& title);
// The `numflx` flux observation regions behind the windings of the flux table: the kinds from
// the region dialog, each entity picked with the pointer as the kind asks (a node near the
// point, the element there, or the outermost region above it), one point, or two for a pair of
// nodes or elements. The end key gives the regions up (the table as before). False when the
// windings and the regions exceed the table.
bool pm_sim_flux_regions(int numflx);
// The labels and values of the accepted motor data (`f.values`, `f.speed`) written into the
// parameter table of the run's catalogue entry (`f.group`, `f.entry`).
void pm_sim_store_motor_data(const PmSimFlags& f);
// "Evaluate radial and tangential force density ?": on Yes the further force-density paths (at
// most three) and the files of the situation computed: "PLT1" and "PLT31j" under load, else
// "PLT0" and "PLT30j" (j the path).
void pm_sim_force_density(PmSimFlags& f);
// No further force-density paths (the run's extra lines) left for the runs that follow.
void pm_sim_clear_density_paths();

}  // namespace quelm::ui
