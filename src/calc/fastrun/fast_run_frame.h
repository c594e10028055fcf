// The frame of the fast run drivers behind `run_models`: one object that owns a run's state
// (the argument record of the template, the result file and the side files, the switches and
// the model as the call found them) and holds the phases every driver goes through: read the
// records, set the run's words (speed, currents, move path, loss switch), set up windings and
// path, hand the loop over the positions to the multi-position run, write the common sections
// of the result file, put the model back. A driver calls the phases in its own order and adds
// only what is its own. What a run takes from the layers above the calculations comes in a
// `FastRunServices` record that qsl/backends/fast_script_services fills.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/templates/template_args.h"

namespace quelm::model {
struct PocFileData;
struct ModelDb;
class PhaseWindingTables;
}

namespace quelm::calc {

struct MultiRunArgs;
struct FastSideFiles;

// The message of a run whose move or force path could not be set up.
inline constexpr const char* kFastRunPathError = "Error in move or force path input";
// The messages the drivers share.
inline constexpr const char* kFastRunPathWrong =
    " Problem with move path definition, co_system wrong ";
// The message of a multi-position run that did not complete: a refusal of its set-up says its
// own reason (a stroke backwards, no element along the path ...), kFastRunPathWrong when it gave
// none; any other failure `failed`.
std::string fast_run_refusal(int status, const std::string& reason, const char* failed);
inline constexpr const char* kFastRunNoWindings = " windings not defined ";
inline constexpr const char* kFastRunNoPocFile = " No files or Error in read file xx.poc ";
// The failure of a run whose current-waveform file was not taken: the reader's reason, which
// names the file and the line ("Error in File-data, a number is not finite (line 5 of
// ./10p.poc)"), or kFastRunNoPocFile for a file that was not found.
std::string poc_refusal(std::string_view reason);
inline constexpr const char* kFastRunPolesZero = " number of poles or poles simulated zero  ";
inline constexpr const char* kFastRunPeriodDegree = " 2xpole-with in [degree] not defined  ";
inline constexpr const char* kFastRunPeriodMm = " 2xpole-with in [mm] not defined  ";

// What the fast runs take from the layers above the calculations.
struct FastRunServices {
  // A line of the protocol file.
  std::function<void(std::string_view text)> protocol;
  // The multi-position run (`calc_field_multi`) with the work-buffer snapshots round it.
  std::function<void(MultiRunArgs& args)> field_multi;
  // A warning of a script run.
  std::function<void(std::string_view text)> warning;
  // The move and force paths of the run (`input_fast_path`): `npaths` 1 or 2, negative only
  // clears them; status 0 or the status with its reason in `text` (cut to its length).
  std::function<void(int npaths, int& status, std::string& text)> input_path;
  // The extra force paths of the run (`input_move_path`).
  std::function<void(int& status, std::string& text, int text_len)> input_move_path;
  // A current-waveform file, a list file of currents over the positions, and another file of
  // the script's folders, by name: `path` the file found, status 0 found.
  std::function<void(std::string_view name, std::string& path, int& status, std::string& text,
                     int text_len)>
      find_poc_file, find_txt_file, find_qsl_file;
  // The parameter file of the model.
  std::function<void()> save_par;
  // The fast snapshot of the work buffer taken and put back: the status of the buffer, 0 done,
  // otherwise not taken or not put back (its reason shown).
  std::function<int()> save_work_fast, restore_work_fast;
  // The work buffer saved.
  std::function<void()> save_work;
  // The model kept in memory and put back, round a run that rebuilds the model's windings:
  // the model file stays as the user last saved it.
  std::function<void()> keep_model, put_back_model;
  // The undo and the temporary snapshot of the work buffer round a multi-position run, for the
  // runs that call it themselves.
  std::function<int()> save_undo, save_temp;
};

// The argument record of a run as the template macros hand it on: the parameter lists, the
// macro (group, entry) in and out, the status and the message with its length.
struct FastRunRecords {
  model::TplPar& par;
  model::TplGpar& gpar;
  model::TplIpar& ipar;
  int& group;
  int& entry;
  int& status;
  std::string& message;
  int message_len = 0;
};

// What the winding scan of the model (`winding_geometry`) found for a run.
struct FoundWindings {
  std::vector<std::int32_t> keys;  // the windings met, in element order
  int count = 0;                   // how many of `keys` hold windings
  int in_tables = 0;               // windings of the winding tables
  int excitation = 0;              // an excitation winding of the rotor found
  float excitation_current = 0.0f; // its current, or that of the current-carrying regions
  int no_excitation = 0;           // nothing excites the rotor
  int magnets = 0;                 // magnets found
  int regions = 0;                 // current-carrying regions outside the windings
  int status = 0;
};

// Where the windings of the run lie against force path 1: some inside, some outside or on it.
// Both false while the path has fewer than three points.
struct WindingSides {
  bool inside = false;
  bool outside = false;
};

// The titles of the three kinds of curves of the multi-position run (40 characters each).
struct FastRunTitles {
  std::string_view path1, path2, line;
};

class FastRun {
 public:
  // The run starts: the switches it changes (the result-name switch of the log, the graphics
  // switch) and the model as the call finds them are kept for its end; the message is cleared.
  FastRun(const FastRunServices& services, FastRunRecords records);
  // A run left before its end (its result file was never opened) puts the switches back.
  ~FastRun();
  FastRun(const FastRun&) = delete;
  FastRun& operator=(const FastRun&) = delete;

  const FastRunServices& services() const { return services_; }
  FastRunRecords& records() { return records_; }
  bool batch() const;
  // The graphics switch as the call found it.
  [[nodiscard]] int graphics_at_call() const { return graphics_on_; }

  // --- Messages and the protocol.
  // The message of the record, cut or blank-filled to its length (none with length 0).
  void say(std::string_view text);
  void protocol(std::string_view text) const;

  // --- The result file and the side files.
  // The result file ("BCH") with its header; status 0 and the result unit set, else the
  // status of the open.
  [[nodiscard]] int open_result(std::string_view title);
  [[nodiscard]] int result_unit() const;
  // The side files of the run (force densities, field strength), opened with `entry_flag` and
  // with `spare_units` file units kept free; closed at the end of the run.
  FastSideFiles side_files(int entry_flag, int spare_units);
  // The force-density files of current step k for air gap 1 and, when it has a path, air gap 2.
  void open_gap_files(FastSideFiles& side, MultiRunArgs& args, int k) const;
  // The force-density file of extra path j (1 ..) at current step k.
  void open_line_file(FastSideFiles& side, MultiRunArgs& args, int j, int k) const;
  // The field-strength file, not for an r-z model.
  void open_field_file(FastSideFiles& side, MultiRunArgs& args) const;

  // --- The run's words, each set here and nowhere else.
  // The speed of the run (1/min, linear m/s; calc/multi `set_run_speed`): 3000 for a rotation
  // that gives none. Gives the speed set.
  float set_speed(float asked, bool rotation);
  // The loss switch of the FE control data for the run; the one of the call comes back at the
  // end of the run.
  void set_loss_switch(bool on);
  bool loss_switch() const;
  // The amplitude of every winding of the run (A; calc/multi `set_winding_amplitudes`).
  void set_winding_amplitudes(float amplitude) const;
  // The move and force paths (see `FastRunServices::input_path`); the status, the reason in
  // `text` (80 characters).
  [[nodiscard]] int input_path(int npaths, std::string& text) const;
  // The extra force paths of the run as its extra lines, whose forces it integrates; false
  // with the status and message of the path input when it failed.
  bool extra_force_paths(int& status, std::string& text) const;
  // The electrical frequency of the run: pole pairs times speed for a rotation, the speed over
  // the movement period otherwise (0 without a period); gives it.
  float set_frequency(bool rotation, int pole_pairs) const;
  // The same with the frequency given (Hz): the loss frequency and the field frequency.
  void apply_frequency(float frequency) const;

  // --- Model checks and set-up.
  // The curves of the model for the run: the fault text, "" when they are loaded.
  std::string load_curves() const;
  // The boundary conditions of the model: the fault, "" when they hold or in a script run,
  // where it is a warning.
  std::string check_bcond() const;
  // The nonlinear passes of the solver when the model is nonlinear.
  void set_iterations() const;
  // The winding scan of the model along the radius of path 1.
  FoundWindings scan_windings() const;
  // The current-waveform file by name: its path, "" when it is not found (`status` 1).
  std::string find_poc_file(std::string_view name, int text_len) const;
  std::string find_poc_file(std::string_view name, int text_len, int& status) const;
  // The current-waveform file at `path` read into `table` (1 for an empty path, else the
  // reader's status; `reason` the reader's text of a refusal); the machine's movement period and
  // skew stay those of the parameters, not the file's.
  [[nodiscard]] int read_waveform_keeping_period(std::string& path, model::PocFileData& table, std::string& reason) const;
  WindingSides windings_against_path1() const;
  // An excitation winding with its current, drawn filled.
  void excite_winding(int key, float current) const;

  // --- The solution and the result sections.
  // The multi-position run over the positions; gives its status.
  [[nodiscard]] int solve(MultiRunArgs& args, const FastRunTitles& titles, int periodicity, bool losses);
  // The macro's count lines after a run: its move steps, start angle and range.
  void write_run_count_lines(int group, int entry) const;
  // The machine parameters and, with `losses_too`, the losses over the movement.
  void write_loss_sections(bool losses_too) const;
  // The clock of the run: the first call starts it, later ones leave it running (however many
  // steps of a driver call it, the time is that since the first).
  void clock();
  // The calculation time block of the result file, the seconds since the clock started.
  void write_time();
  // The whole seconds since the clock started (0 before it has).
  std::int32_t timer() const;
  // Whether the field of the last solution stays with the model put back.
  void keep_field(bool keep) { keep_field_ = keep; }
  // The model stays as the run leaves it: the end puts no model back.
  void keep_model() { keep_model_ = true; }

  // --- The end.
  // A driver that puts back itself what it changed (its model stays as the run left it): the
  // frame puts nothing back.
  void leave() { ended_ = true; }
  // Every file closed (those of a failed run removed: its result file and side files hold no
  // results of a run), the parameter file saved (with `save_par`), then the driver's own end
  // (`own_end`), the switches and the loss switch of the call put back, the model put back
  // (with the field of a completed run) and with it the phase-winding tables beside it (the
  // coil sides, the phase list and the phase tables the run rebuilt its windings from name the
  // windings of the model put back, not those the run built), and the run's winding list names
  // the phase windings of the model put back under their keys, not those the rebuild took.
  void end(bool save_par, const std::function<void()>& own_end = {});
  // A failure: the status (0 becomes 1, so that no failure reads as success), the message,
  // the end.
  void fail(int code, std::string_view text, bool save_par,
            const std::function<void()>& own_end = {});
  // A run whose solution failed, with the status and message its driver gives: its files are
  // removed at its end.
  void mark_failed() { failed_ = true; }

 private:
  const FastRunServices& services_;
  FastRunRecords records_;
  std::unique_ptr<model::ModelDb> at_call_;
  std::unique_ptr<model::PhaseWindingTables> windings_at_call_;
  std::vector<int> side_units_;
  float name_bch_log_ = 0.0f;
  int graphics_on_ = 0;
  int loss_switch_ = 0;
  bool loss_switch_set_ = false;
  bool keep_field_ = false;
  bool keep_model_ = false;
  bool ended_ = false;
  bool failed_ = false;
  void restore_switches() const;
  bool clock_started_ = false;
  std::int32_t start_reading_ = 0;
};

}  // namespace quelm::calc
