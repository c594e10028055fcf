// The PM synchronous motor simulation core on its own: the phase-angle block against gfortran,
// the harmonic count of the no-load analysis, the current-angle steps of a load run, the
// anti-periodic continuation of a short no-load run and the magnet flux and reference angle it
// gives, the roads that end before any field run (no force radius; a linear machine
// without windings), the fast snapshot round the reluctance scan not taken or not put back, and
// what the result pages take of a run.
#include "calc/pmsim/calc_pmysn.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/losses/loss_state.h"
#include "calc/multi/calc_results.h"
#include "calc/multirun/source_excitation.h"
#include "calc/pmsim/write_machine_loading.h"
#include "io/files/file_units.h"
#include "model/db/db_access.h"
#include "model/db/db_snapshots.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/materials/magnet_defaults.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/machine_data.h"
#include "model/windings/poc_file.h"
#include "model/windings/ring_model.h"
#include "model/windings/winding_data.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace calc_pmysn_test {
namespace {

// The messages shown while a call runs.
class RecordingMessages : public MessageSink {
 public:
  void write_mess(std::string_view text) override { shown.emplace_back(text); }
  std::vector<std::string> shown;
};

TEST(PmSimPhaseAngles, TheBlockMatchesGfortranAndGivesEveryWindingTheCurrent) {
  quelm::test::ScratchDir dir;
  MultiWdgTab& w = *state().calc.multi_wdg;
  const int keys[] = {1, 2, 3, 123456};
  const float angles[] = {-90.0f, 29.996f, 150.004f, 1234.5678f};
  state().calc.multi_ctrl->num_windings = 4;
  for (std::size_t i = 0; i < 4; ++i) {
    w.keys[i] = keys[i];
    w.phases[i] = angles[i];
    w.amplitude[i] = 0.0f;
  }
  int unit = -1;
  io::file_open(dir.file("angles.txt"), io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  write_noload_phase_angles(unit, 12.5f);
  io::file_close_keep(unit);
  EXPECT_EQ(quelm::test::read_file(dir.file("angles.txt")),
            quelm::test::read_file(quelm::test::fixture("pmsim/noload_phase_angles.txt")));
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(w.amplitude[i], 12.5f);
}

TEST(PmSimNoLoad, TheHarmonicCountIsHalfThePositionsLessOneAtMost49) {
  struct Case {
    int n, harmonics;
  };
  // NINT rounds halves away from zero: 0.5 n - 1 = 0.5 for n = 3.
  const Case cases[] = {{110, 49}, {10, 4}, {11, 5}, {3, 1}, {100, 49}, {99, 49}, {98, 48}};
  for (const Case& c : cases) EXPECT_EQ(pm_sim_harmonic_count(c.n), c.harmonics) << c.n;
}

TEST(PmSimLoad, TheCurrentAngleStepsWithoutOptimisation) {
  struct Case {
    float beta;
    int motor, reluctance;
    PmSimBetaSteps steps;
  };
  const Case cases[] = {
      {170.0f, 1, 0, {2, 180.0f, 170.0f}},   // beyond 150 degrees: from 180
      {30.0f, 1, 0, {2, 0.0f, 30.0f}},
      {-160.0f, 1, 0, {2, 180.0f, -160.0f}},
      {30.0f, 0, 0, {2, 180.0f, 30.0f}},     // a generator starts from 180
      {0.0f, 1, 0, {1, 0.0f, 0.0f}},         // none given: one step at 0
      {45.0f, 1, 1, {1, 45.0f, 45.0f}},      // reluctance: one step at the given angle
  };
  for (const Case& c : cases) {
    const PmSimBetaSteps s = pm_sim_beta_steps(c.beta, c.motor, c.reluctance);
    EXPECT_EQ(s.count, c.steps.count) << c.beta;
    EXPECT_EQ(s.beta1, c.steps.beta1) << c.beta;
    EXPECT_EQ(s.beta2, c.steps.beta2) << c.beta;
  }
}

// What a no-load run over part of the period gives: the phase angles only from a whole period
// (0.98 of it or more, as the cogging run takes them), the magnet flux also from half a period;
// any other range is refused, with a message that names it and the period.
TEST(PmSimNoLoad, ARunOverPartOfThePeriodIsAWholeOrAHalfOrRefused) {
  struct Case {
    float covered, tau;
    PmSimNoLoadSpan span;
  };
  const Case cases[] = {
      {180.0f, 180.0f, PmSimNoLoadSpan::Whole},   {176.5f, 180.0f, PmSimNoLoadSpan::Whole},
      {360.0f, 180.0f, PmSimNoLoadSpan::Whole},   {175.0f, 180.0f, PmSimNoLoadSpan::Neither},
      {90.0f, 180.0f, PmSimNoLoadSpan::Half},     {93.5f, 180.0f, PmSimNoLoadSpan::Half},
      {94.0f, 180.0f, PmSimNoLoadSpan::Neither},  {120.0f, 180.0f, PmSimNoLoadSpan::Neither},
      {30.0f, 180.0f, PmSimNoLoadSpan::Neither},  {10.0f, 20.0f, PmSimNoLoadSpan::Half},
      {0.0f, 0.0f, PmSimNoLoadSpan::Neither},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pm_sim_noload_span(c.covered, c.tau), c.span) << c.covered << " of " << c.tau;
  EXPECT_EQ(pm_sim_noload_span_message(30.0f, 180.0f, true),
            " No-load range 30 [Degr]: period 180 or half of it");
  EXPECT_EQ(pm_sim_noload_span_message(7.5f, 20.0f, false),
            " No-load range 7.5 [mm]: period 20 or half of it");
}

TEST(PmSimNoLoad, SixPositionsOverHalfAPeriodAreContinuedToElevenPoints) {
  std::vector<float> x = {0, 18, 36, 54, 72, 90, 0, 0, 0, 0, 0};
  std::vector<float> y = {1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0};
  pm_sim_continue_curve(x, y, 6);
  const std::vector<float> xe = {0, 18, 36, 54, 72, 90, 108, 126, 144, 162, 180};
  const std::vector<float> ye = {1, 2, 3, 4, 5, 6, -2, -3, -4, -5, -6};
  EXPECT_EQ(x, xe);
  EXPECT_EQ(y, ye);
}

// The flux linkage psi(x) = P cos(2 pi x / tau - phi) of three windings 120 degrees apart,
// over the whole period or over its first half (continued anti-periodically): psi_0 is P over
// the iron length, phi_0 the phase of winding 1's voltage -d psi / dt at standstill
// (omega = -p), alike from both runs.
TEST(PmSimNoLoad, HalfAndWholePeriodRunsGiveTheSameFluxAndReferenceAngle) {
  constexpr float kTau = 180.0f, kAmp = 0.05f, kLength = 0.1f, kPhi = 0.6f;
  constexpr float kOmega = -2.0f;
  struct Run {
    int n;
    float span;
  };
  float psi[2] = {}, phi[2] = {};
  const Run runs[] = {{37, 180.0f}, {19, 90.0f}};
  for (int r = 0; r < 2; ++r) {
    reset_state();
    PosResultTables& res = state().calc.multi_pos->results;
    const int n = runs[r].n;
    std::vector<float> x(static_cast<std::size_t>(2 * n + 1), 0.0f);
    for (int j = 1; j <= n; ++j) {
      const float xd = runs[r].span * static_cast<float>(j - 1) / static_cast<float>(n - 1);
      x[static_cast<std::size_t>(j - 1)] = xd;
      for (int w = 1; w <= 3; ++w) {
        const double arg = 2.0 * M_PI * xd / kTau - kPhi - 2.0 * M_PI * (w - 1) / 3.0;
        res.q3[PosResultTables::wdg_index(j, w)] = static_cast<float>(kAmp * std::cos(arg));
      }
    }
    const PmSimNoLoadFourier f = pm_sim_noload_fourier(x, n, 3, kTau, kOmega, kLength);
    psi[r] = f.psi0;
    phi[r] = f.phi0;
    EXPECT_NEAR(f.psi0, kAmp / kLength, 0.03 * kAmp / kLength) << n;
    EXPECT_EQ(f.harmonics, pm_sim_harmonic_count(n));
  }
  EXPECT_NEAR(psi[0], psi[1], 0.03 * psi[0]);
  // Voltage coefficients of -d/dt at omega_a: the phase of the flux moved by 90 degrees.
  EXPECT_NEAR(std::remainder(phi[0] - phi[1], 2.0 * M_PI), 0.0, 0.02);
  EXPECT_NEAR(std::remainder(phi[0] - (-kPhi + M_PI / 2.0), 2.0 * M_PI), 0.0, 0.02);
}

// A rotating machine without a force radius: the message, the run-error word, the magnet
// temperature factor back to 1; no phase-angle block.
TEST(PmSimCore, ARotatingMachineWithoutForceRadiusIsRefused) {
  auto owned = std::make_unique<RecordingMessages>();
  RecordingMessages& sink = *owned;
  state().base.messages = std::move(owned);
  quelm::test::ScratchDir dir;
  int unit = -1;
  io::file_open(dir.file("r.BCH"), io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  state().io.file_units->result_unit = unit;
  state().calc.multi_ctrl->move_action = 0;
  state().base.machine->fc_radius = 0.0f;
  state().model.magnet->temp_factor = 1.3f;
  int optimise_calls = 0;
  PmSimServices services;
  services.optimize = [&](int, float, float, int, int, int, std::span<float>) {
    ++optimise_calls;
  };
  PmSimRun run;
  run.current = 10.0f;
  calc_pmysn(run, services);
  io::file_close_keep(unit);
  EXPECT_GT(run.status, 0);
  EXPECT_EQ(state().calc.multi_ctrl->result_flag, 1);
  EXPECT_EQ(state().model.magnet->temp_factor, 1.0f);
  EXPECT_EQ(optimise_calls, 0);
  ASSERT_FALSE(sink.shown.empty());
  EXPECT_EQ(sink.shown.back(), kPmSimRadiusZero);
  EXPECT_EQ(std::string(kPmSimRadiusZero).size(), 41u);
  EXPECT_EQ(quelm::test::read_file(dir.file("r.BCH")).find("Current Angles"), std::string::npos);
}

// A linear machine needs no force radius; without windings (m = 0) and with neither
// situation asked for, the block has its two header lines only and no engine runs.
TEST(PmSimCore, ALinearMachineWithoutWindingsWritesTheTwoHeaderLines) {
  quelm::test::ScratchDir dir;
  int unit = -1;
  io::file_open(dir.file("r.BCH"), io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  state().io.file_units->result_unit = unit;
  control().coord_system = kCoordCartesian;
  state().calc.multi_ctrl->move_action = 1;
  state().calc.multi_ctrl->num_windings = 0;
  state().base.machine->fc_radius = 0.0f;
  int engine_calls = 0;
  PmSimServices services;
  services.load_run = [&](int&) { ++engine_calls; };
  services.optimize = [&](int, float, float, int, int, int, std::span<float>) {
    ++engine_calls;
  };
  PmSimRun run;
  run.noload = 0;
  run.load = 0;
  run.current = 10.0f;
  calc_pmysn(run, services);
  io::file_close_keep(unit);
  EXPECT_EQ(engine_calls, 0);
  EXPECT_EQ(run.name1, " No-Load PM-Syn_motor airgap 1          ");
  EXPECT_EQ(run.name3.size(), 40u);
  const std::string text = quelm::test::read_file(dir.file("r.BCH"));
  const std::string block =
      "[********************************************************   \n"
      "Current Angles defined from no-load test :\n";
  ASSERT_GE(text.size(), block.size());
  EXPECT_EQ(text.substr(text.size() - block.size()), block);
}

// A rotor with an excitation winding: the section "Machine excitation:" names the load
// excitation current of the model (the current the load run feeds the winding), not 0.
TEST(PmSimCore, TheExcitationSectionNamesTheLoadExcitationCurrent) {
  model::test::Ring ring = model::test::build_ring(model::test::RingSpec{});
  int status = 0;
  std::string text;
  for (int phase = 0; phase < 3; ++phase) {
    int wb = 0, dir = 1;
    for (int s = phase; s < 12; s += 3) {
      const auto& label = ring.slot_label[static_cast<std::size_t>(s)][0];
      model::def_wdg_se_xy(label.first, label.second, wb, 3, "PH", 10.0f, 1.0f, 0.0f, dir,
                           status, text);
      dir = -dir;
    }
  }
  model::test::add_rect_se(0.015f, -0.005f, 0.025f, 0.005f);
  model::test::add_rect_se(-0.025f, -0.005f, -0.015f, 0.005f);
  int field = 0;
  model::def_wdg_se_xy(0.02f, 0.0f, field, 5, "FLD", 100.0f, 7.5f, 0.0f, 1, status, text);
  model::def_wdg_se_xy(-0.02f, 0.0f, field, 5, "FLD", 100.0f, 7.5f, 0.0f, -1, status, text);
  ASSERT_EQ(status, 0) << text;

  quelm::test::ScratchDir dir;
  int unit = -1;
  io::file_open(dir.file("r.BCH"), io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  state().io.file_units->result_unit = unit;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.move_action = 0;
  mc.num_move_pos = 100;  // no short run: the phase windings stay as they are
  mc.nloa_ex_cur = 3.0f;
  mc.load_ex_cur = 12.25f;
  state().base.machine->fc_radius = 0.0f;  // the run ends after the excitation section
  PmSimServices services;
  services.optimize = [](int, float, float, int, int, int, std::span<float>) {};
  PmSimRun run;
  run.current = 10.0f;
  calc_pmysn(run, services);
  io::file_close_keep(unit);
  const std::string file = quelm::test::read_file(dir.file("r.BCH"));
  EXPECT_NE(file.find("Machine excitation:\nExcurrent in rotor winding [A]:\t       12.25\n"),
            std::string::npos)
      << file;
}


// A short run rebuilds the phase windings at the lowest free keys before its no-load run: with
// key 1 free the phases 2, 3, 4 become 1, 2, 3, and the no-load run feeds and observes those.
TEST(PmSimCore, TheNoLoadRunOfAShortRunNamesThePhaseWindingsItRebuilt) {
  const model::test::Ring ring = model::test::build_ring(model::test::RingSpec{});
  const std::array<int, 3> wb = model::test::phases_behind_a_free_key(ring);
  ASSERT_EQ(wb, (std::array<int, 3>{2, 3, 4}));
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.move_action = 0;
  mc.nmove = mc.num_move_pos = kPmSimFewPositions;
  mc.num_windings = 3;
  MultiWdgTab& t = *state().calc.multi_wdg;
  t.key_count = 3;
  for (std::size_t e = 0; e < 3; ++e) {
    t.keys[e] = t.flux_key[e] = wb[e];
    t.kind[e] = t.flux_kind[e] = kSrcWinding;
  }
  state().base.machine->fc_radius = 0.04f;
  // A magnetised element: a PM machine, whose run starts with the no-load run.
  model::db().ele_table.mag_1[1] = 1.0f;
  std::vector<int> fed, observed;
  PmSimServices services;
  services.optimize = [](int, float, float, int, int, int, std::span<float>) {};
  services.noload_run = [&fed, &observed](MultiRunArgs& args) {
    const MultiWdgTab& w = *state().calc.multi_wdg;
    for (std::size_t e = 0; e < 3; ++e) {
      fed.push_back(w.keys[e]);
      observed.push_back(w.flux_key[e]);
    }
    args.status = 1;
  };
  PmSimRun run;
  run.current = 10.0f;
  calc_pmysn(run, services);
  EXPECT_EQ(fed, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(observed, (std::vector<int>{1, 2, 3}));
}

// The load run feeds the windings of the model, whatever their keys: each phase once, at the
// current-waveform file's phase angle of that phase (the angles of the file stand), and the
// no-load run observes each in the column of its own current. The file lists the phases A, B
// and C (10, 130 and 250 degrees) in the rows given, or before them a winding that no element
// carries (the run leaves it out); a winding deleted before the phases were defined, or
// between them, leaves a gap in their keys.
TEST(PmSimCore, EveryWindingIsFedOnceAtItsOwnPhaseWhateverItsKey) {
  constexpr float kCurrent = 10.0f, kAmp = 0.05f;
  constexpr int kPositions = 37;
  constexpr std::array<float, 3> kPhase = {10.0f, 130.0f, 250.0f};  // of A, B, C
  constexpr int kUnlisted = 99;  // the key of a winding without elements
  struct Case {
    const char* name;
    int free_place;              // of the deleted winding among the phases (3: none between)
    std::vector<int> file_rows;  // the phases (0 A, 1 B, 2 C; -1 the unlisted winding)
  };
  const Case cases[] = {
      {"key 2 free: windings 1, 3, 4", 1, {0, 1, 2}},
      {"key 1 free: windings 2, 3, 4", 0, {0, 1, 2}},
      {"windings 1, 2, 3, the file in another order", 3, {2, 0, 1}},
      {"a winding the run leaves out listed first", 1, {-1, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    const model::test::Ring ring = model::test::build_ring(model::test::RingSpec{});
    const std::array<int, 3> wb = model::test::phases_behind_a_free_key(ring, c.free_place);
    model::db().ele_table.mag_1[1] = 1.0f;  // a PM machine
    MachineParam& mp = *state().base.machine;
    mp.num_pol_pair = 2;
    mp.move_period = 180.0f;
    mp.arm_length = 100.0f;
    mp.fc_radius = 0.04f;
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.move_action = 0;
    mc.nmove = mc.num_move_pos = 100;  // no short run: the windings stay as they are
    // The current-waveform file as its reader sets it up.
    MultiWdgTab& t = *state().calc.multi_wdg;
    t.shape.code = model::kShapeSin;
    t.key_count = t.count_pos = mc.num_windings = static_cast<int>(c.file_rows.size());
    for (std::size_t r = 0; r < c.file_rows.size(); ++r) {
      const int phase = c.file_rows[r];
      t.keys[r] = phase < 0 ? kUnlisted : wb[static_cast<std::size_t>(phase)];
      t.kind[r] = kSrcWinding;
      t.phases[r] = phase < 0 ? 0.0f : kPhase[static_cast<std::size_t>(phase)];
    }
    loss_state().shape_setup.phases_fixed = true;
    std::map<int, int> observed_own;  // winding key -> columns that observe its own current
    std::map<int, int> entries;       // winding key -> entries the load run feeds
    std::map<int, float> fed;         // winding key -> its current at position 0
    PmSimServices services;
    services.optimize = [](int, float, float, int, int, int, std::span<float>) {};
    services.noload_run = [&observed_own](MultiRunArgs& args) {
      MultiCtrl& m = *state().calc.multi_ctrl;
      const MultiWdgTab& w = *state().calc.multi_wdg;
      for (std::size_t e = 0; e < static_cast<std::size_t>(m.num_windings); ++e)
        if (w.flux_kind[e] == kSrcWinding && std::abs(w.flux_key[e]) == std::abs(w.keys[e]))
          ++observed_own[std::abs(w.keys[e])];
      PosResultTables& res = state().calc.multi_pos->results;
      m.num_move_pos = kPositions;
      m.pos_wdg_count = 3;
      for (int i = 1; i <= kPositions; ++i) {
        const double theta = M_PI * (i - 1) / (kPositions - 1);
        res.pos_value[static_cast<std::size_t>(i - 1)] = static_cast<float>(theta);
        for (int j = 1; j <= 3; ++j)
          res.flux_grid.ref(i, j, 1, 1) =
              kAmp * static_cast<float>(std::cos(2.0 * theta - (j - 1) * 2.0 * M_PI / 3.0));
      }
      args.status = 0;
    };
    services.load_run = [&entries, &fed](int& status) {
      const MultiCtrl& m = *state().calc.multi_ctrl;
      const MultiWdgTab& w = *state().calc.multi_wdg;
      int done = 0;
      float period = 180.0f;
      calc_wdg_currents_pos(0.0f, done, 1, m.num_windings, period, 0.0f);
      for (std::size_t e = 0; e < static_cast<std::size_t>(m.num_windings); ++e) {
        ++entries[std::abs(w.keys[e])];
        fed[std::abs(w.keys[e])] += w.currents[e];
      }
      status = 0;
    };
    services.load_draw = [] {};
    PmSimRun run;
    run.current = kCurrent;
    calc_pmysn(run, services);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(entries.size(), 3u);
    for (std::size_t p = 0; p < 3; ++p) {
      SCOPED_TRACE(wb[p]);
      EXPECT_EQ(observed_own[wb[p]], 1);
      EXPECT_EQ(entries[wb[p]], 1);
      // A sine at phase phi: I sin(-phi) at position 0.
      EXPECT_NEAR(fed[wb[p]], -kCurrent * std::sin(kPhase[p] * M_PI / 180.0), 1e-4);
    }
  }
}

// A reluctance rotor (three phases in a ring, no magnet, no field winding) whose current-angle
// scan freezes the reluctivities between the fast snapshot and its restore: a snapshot that is
// not taken ends the run with the buffer's status before anything is frozen or solved; one not
// put back ends it with its status after the scan; the run never says "done" for either. (No
// force radius: a run that gets past the scan ends there, before any field run.)
TEST(PmSimCore, AFastSnapshotNotTakenOrNotPutBackEndsTheReluctanceRun) {
  struct Case {
    const char* name;
    std::vector<int> saves;  // the statuses of the snapshots in turn (then 0)
    int restore;
    int status;              // of the run
    const char* message;     // of the run
    int scans;               // current-angle optimisations run
  };
  const Case cases[] = {
      {"buffer works", {0, 0}, 0, 1, "", 1},
      {"first snapshot not written", {3}, 0, 3, model::kFastSaveFailed, 0},
      {"snapshot of the scan not written", {0, 3}, 0, 3, model::kFastSaveFailed, 0},
      {"snapshot refused on restore", {0, 0}, 1, 1, model::kFastRestFailed, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    auto owned = std::make_unique<RecordingMessages>();
    RecordingMessages& sink = *owned;
    state().base.messages = std::move(owned);
    const model::test::Ring ring = model::test::build_ring(model::test::RingSpec{});
    int status = 0;
    std::string text;
    for (int phase = 0; phase < 3; ++phase) {
      int wb = 0, dir = 1;
      for (int s = phase; s < 12; s += 3) {
        const auto& label = ring.slot_label[static_cast<std::size_t>(s)][0];
        model::def_wdg_se_xy(label.first, label.second, wb, 3, "PH", 10.0f, 1.0f, 0.0f, dir,
                             status, text);
        dir = -dir;
      }
    }
    ASSERT_EQ(status, 0) << text;
    // The teeth carry a curve: the scan freezes their reluctivity.
    for (int se : ring.tooth_se) {
      int key = se;
      model::SeFields f;
      model::read_se(model::kByKey, key, f);
      f.mcv_typ = 1;
      model::rewr_se(se, f);
    }
    const auto& reluc = model::db().ele_table.reluc_1;
    const std::vector<float> at_call(reluc.begin(), reluc.end());
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.move_action = 0;
    mc.num_move_pos = 100;  // no short run
    state().base.machine->fc_radius = 0.0f;
    std::size_t save_calls = 0;
    int scans = 0;
    PmSimServices services;
    services.save_fast = [&] {
      const std::size_t k = save_calls++;
      return k < c.saves.size() ? c.saves[k] : 0;
    };
    services.restore_fast = [&] { return c.restore; };
    services.optimize = [&](int, float, float, int, int, int, std::span<float>) { ++scans; };
    PmSimRun run;
    run.current = 10.0f;
    calc_pmysn(run, services);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.message, c.message);
    EXPECT_EQ(scans, c.scans);
    const std::vector<float> after(reluc.begin(), reluc.end());
    if (c.scans == 0) {
      EXPECT_EQ(after, at_call);  // nothing frozen
      ASSERT_FALSE(sink.shown.empty());
      EXPECT_EQ(sink.shown.back(), c.message);
    } else {
      EXPECT_NE(after, at_call);  // the stand-in buffer puts nothing back
    }
  }
}

// The three phases of the ring as windings 1, 2 and 3, four slots each (every third slot, in
// alternate directions).
void three_phases(const model::test::Ring& ring) {
  int status = 0;
  std::string text;
  for (int phase = 0; phase < 3; ++phase) {
    int wb = 0, dir = 1;
    for (int s = phase; s < 12; s += 3) {
      const auto& label = ring.slot_label[static_cast<std::size_t>(s)][0];
      model::def_wdg_se_xy(label.first, label.second, wb, 3, "PH", 10.0f, 1.0f, 0.0f, dir,
                           status, text);
      dir = -dir;
    }
  }
  ASSERT_EQ(status, 0) << text;
}

// What the result pages take of a simulation: the current-control code is the current shape of
// its windings, whatever a run before left; a PM machine's magnet flux linkage is the no-load
// fundamental per millimetre (the no-load run over one period of a 4-pole rotor, the flux
// linkages A cos(2 theta - (j - 1) 120 deg)); a reluctance rotor has none, and its current is
// the winding current of a machine without a field source (the no-load page shows the winding's
// inductance), where a machine with magnets gives 0. The no-load page draws the tables of the
// run's own no-load run, and nothing after a reluctance rotor's run, which makes none: not the
// 50 positions an earlier run left.
TEST(PmSimCore, TheResultPagesTakeTheCurrentShapeTheMagnetFluxTheCurrentAndTheNoLoadOfARun) {
  constexpr float kAmp = 0.05f, kLength = 100.0f, kCurrent = 10.0f;
  constexpr int kPositions = 37;
  struct Case {
    const char* name;
    bool magnets;
    std::int32_t shape;
    float magnet_flux;  // Vs/mm
    float wdg_current;
    int noload_positions;  // of the no-load page
  };
  const Case cases[] = {
      {"PM machine", true, 2, kAmp / kLength, 0.0f, kPositions},
      {"reluctance rotor", false, 1, 0.0f, kCurrent, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    const model::test::Ring ring = model::test::build_ring(model::test::RingSpec{});
    three_phases(ring);
    if (c.magnets) model::db().ele_table.mag_1[1] = 1.0f;
    MachineParam& mp = *state().base.machine;
    mp.num_pol_pair = 2;
    mp.move_period = 180.0f;
    mp.arm_length = kLength;
    // A reluctance run ends after its current-angle scan, before any field run.
    mp.fc_radius = c.magnets ? 0.04f : 0.0f;
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.move_action = 0;
    mc.num_move_pos = 100;  // no short run
    state().calc.multi_wdg->shape.code = c.shape;
    // What a run before left.
    PmPageWords& pm = state().calc.results->pm;
    pm.cur_control = 20;
    pm.magnet_flux = 1.0f;
    pm.wdg_current = 99.0f;
    state().calc.multi_pos->noload_pos_count = 50;
    PmSimServices services;
    services.optimize = [](int, float, float, int, int, int, std::span<float>) {};
    services.noload_run = [](MultiRunArgs& args) {
      MultiCtrl& m = *state().calc.multi_ctrl;
      PosResultTables& res = state().calc.multi_pos->results;
      m.num_move_pos = kPositions;
      m.pos_wdg_count = 3;
      for (int i = 1; i <= kPositions; ++i) {
        const double theta = M_PI * (i - 1) / (kPositions - 1);
        res.pos_value[static_cast<std::size_t>(i - 1)] = static_cast<float>(theta);
        for (int j = 1; j <= 3; ++j)
          res.flux_grid.ref(i, j, 1, 1) =
              kAmp * static_cast<float>(std::cos(2.0 * theta - (j - 1) * 2.0 * M_PI / 3.0));
      }
      args.status = 0;
    };
    PmSimRun run;
    run.load = 0;
    run.current = kCurrent;
    calc_pmysn(run, services);
    EXPECT_EQ(pm.cur_control, c.shape);
    EXPECT_EQ(pm.wdg_current, c.wdg_current);
    EXPECT_NEAR(pm.magnet_flux, c.magnet_flux, 0.03f * kAmp / kLength);
    EXPECT_EQ(state().calc.multi_pos->noload_pos_count, c.noload_positions);
    if (c.magnets) {
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(pm.magnet_flux, state().calc.results->motor_sim.psi_noload);
    }
  }
}

// What excites the rotor is the simulation's own, found by its winding scan and kept for the
// sections written after it, whatever a run before left: a field winding inside the stator
// (no magnets) carries the load excitation current of the model at the end, which the
// "Machine Data:" section states; a PM machine after a field-wound run has no excitation
// winding, and the section has no excitation line.
TEST(PmSimCore, TheRotorExcitationOfTheResultSectionsIsThatOfTheRunsWindings) {
  constexpr float kNoLoadExcitation = 5.0f, kLoadExcitation = 7.5f;
  struct Case {
    const char* name;
    bool field_winding;
    std::int32_t winding_flag;
    float current;
    bool excitation_line;
  };
  const Case cases[] = {
      {"field winding", true, 1, kLoadExcitation, true},
      {"PM machine after a field-wound run", false, 0, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    const model::test::Ring ring = model::test::build_ring(model::test::RingSpec{});
    three_phases(ring);
    if (c.field_winding) {
      model::test::add_rect_se(0.015f, -0.005f, 0.025f, 0.005f);
      model::test::add_rect_se(-0.025f, -0.005f, -0.015f, 0.005f);
      int wb = 0, status = 0;
      std::string text;
      model::def_wdg_se_xy(0.02f, 0.0f, wb, 5, "FLD", 100.0f, 1.0f, 0.0f, 1, status, text);
      model::def_wdg_se_xy(-0.02f, 0.0f, wb, 5, "FLD", 100.0f, 1.0f, 0.0f, -1, status, text);
      ASSERT_EQ(status, 0) << text;
    } else {
      model::db().ele_table.mag_1[1] = 1.0f;
      // What a field-wound run before left.
      model::RotorExcitation& before = model::machine_data().rotor_exc;
      before.winding_flag = 1;
      before.current = before.current_copy = 3.0f;
    }
    MachineParam& mp = *state().base.machine;
    mp.num_pol_pair = 2;
    mp.move_period = 180.0f;
    mp.arm_length = 100.0f;
    mp.fc_radius = 0.04f;
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.move_action = 0;
    mc.num_move_pos = 100;  // no short run
    mc.nloa_ex_cur = kNoLoadExcitation;
    mc.load_ex_cur = kLoadExcitation;
    state().calc.multi_wdg->shape.code = 2;
    PmSimServices services;
    services.optimize = [](int, float, float, int, int, int, std::span<float>) {};
    services.noload_run = [](MultiRunArgs& args) {
      MultiCtrl& m = *state().calc.multi_ctrl;
      PosResultTables& res = state().calc.multi_pos->results;
      m.num_move_pos = 37;
      m.pos_wdg_count = 3;
      for (int i = 1; i <= 37; ++i) {
        const double theta = M_PI * (i - 1) / 36.0;
        res.pos_value[static_cast<std::size_t>(i - 1)] = static_cast<float>(theta);
        for (int j = 1; j <= 3; ++j)
          res.flux_grid.ref(i, j, 1, 1) =
              0.05f * static_cast<float>(std::cos(2.0 * theta - (j - 1) * 2.0 * M_PI / 3.0));
      }
      args.status = 0;
    };
    services.load_run = [](int& status) { status = 0; };
    services.load_draw = [] {};
    PmSimRun run;
    run.current = 10.0f;
    calc_pmysn(run, services);
    EXPECT_EQ(run.status, 0) << run.message;
    const model::RotorExcitation& exc = model::machine_data().rotor_exc;
    EXPECT_EQ(exc.winding_flag, c.winding_flag);
    EXPECT_EQ(exc.current, c.current);

    quelm::test::ScratchDir dir;
    int unit = -1;
    io::file_open(dir.file("loading.txt"), io::kFormText, io::kModeNew, unit);
    ASSERT_GT(unit, 0);
    write_machine_loading(unit, 0);
    io::file_close_keep(unit);
    const std::string text = quelm::test::read_file(dir.file("loading.txt"));
    ASSERT_NE(text.find("Machine Data:"), std::string::npos) << text;
    const std::size_t line = text.find("Exitation Current             [A]    ");
    EXPECT_EQ(line != std::string::npos, c.excitation_line) << text;
    if (line != std::string::npos) {
      EXPECT_NE(text.find("\t      7.5000\n", line), std::string::npos) << text;
    }
  }
}

}  // namespace
}  // namespace calc_pmysn_test
}  // namespace quelm::calc
