// The identifications of the templates change the model for their solutions (the rotor turned,
// currents set or zeroed, magnets switched, the stator made ideal iron) and give it back as they
// found it, with an open model file and without one (a machine built by a script and never
// saved): on the surface-magnet motor of the templates (STATOR_3, Magnet-Sector, Gen_winding,
// connect_models; one pole pitch of 12 slots and 4 poles, linear iron) every road leaves the
// database as it was before it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/last_message.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ident/template/cog_torque.h"
#include "calc/ident/template/gws/gws_run.h"
#include "calc/ident/template/gws/gwstator_auto.h"
#include "calc/ident/template/ident_model_setup.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/ident/template/ld_lq_ident_altern.h"
#include "calc/ident/template/ld_lq_sweep.h"
#include "calc/ident/template/search_d_axis.h"
#include "calc/ident/template/wdg_axis_centre.h"
#include "calc/solver/solver_control.h"
#include "model/runs/multi_ctrl.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/templates/template_args.h"
#include "qsl/macros/sm_motor_fixture.h"
#include "model/db/db_access.h"
#include "model/db/model_db.h"

namespace quelm::qsl::test {
namespace ident_model_put_back_test {

// The model as a user sees it: the mesh, the materials and magnets of the elements and
// superelements, the windings' turns and currents, the potentials of the nodes; each column
// under its name.
using ModelView = std::map<std::string, std::vector<double>>;

template <class Table, class... Columns>
void view_columns(ModelView& v, const Table& t, const char* names, const Columns&... columns) {
  std::vector<std::string> name;
  for (std::string n = names; !n.empty();) {
    const std::size_t at = n.find(' ');
    name.push_back(n.substr(0, at));
    n = at == std::string::npos ? "" : n.substr(at + 1);
  }
  std::size_t i = 0;
  v[name[i++] + " count"] = {static_cast<double>(t.hwm)};
  (
      [&](const auto& column) {
        std::vector<double>& out = v[name[i++]];
        for (std::int32_t k = 1; k <= t.hwm; ++k)
          out.push_back(t.flag[static_cast<std::size_t>(k)] != 0
                            ? static_cast<double>(column[static_cast<std::size_t>(k)])
                            : 0.0);
      }(columns),
      ...);
}

ModelView model_view() {
  const model::ModelDb& d = model::db();
  ModelView v;
  const model::NodTable& n = d.nod_table;
  view_columns(v, n, "node x y potential constraint", n.x, n.y, n.vp_re, n.bc);
  const model::EleTable& e = d.ele_table;
  view_columns(v, e, "element superelement reluctivity_1 reluctivity_2 magnetisation_1 "
               "magnetisation_2", e.sekey, e.reluc_1, e.reluc_2, e.mag_1, e.mag_2);
  const model::SeTable& s = d.se_table;
  view_columns(v, s, "superelement colour curve current_density", s.col, s.mcv_typ, s.curd_re);
  const model::WbTable& w = d.wb_table;
  view_columns(v, w, "winding turns current", w.nturns, w.cur_re);
  const model::SrTable& r = d.sr_table;
  view_columns(v, r, "subregion turns current", r.nturns, r.cur_re);
  const MachineParam& m = *state().base.machine;
  v["machine fc_radius num_pol_pair npols_gen"] = {m.fc_radius, static_cast<double>(m.num_pol_pair),
                                                   static_cast<double>(m.npols_gen)};
  return v;
}

// The columns that differ, each with its first differing entry: "name[key] before -> after".
std::string changed(const ModelView& before, const ModelView& after) {
  std::string said;
  for (const auto& [name, values] : before) {
    const std::vector<double>& now = after.at(name);
    if (now == values) continue;
    std::size_t k = 0;
    while (k < values.size() && k < now.size() && values[k] == now[k]) ++k;
    const auto at = [k](const std::vector<double>& c) {
      if (k >= c.size()) return std::string("none");
      char text[32];
      std::snprintf(text, sizeof text, "%.9g", c[k]);
      return std::string(text);
    };
    said += name + "[" + std::to_string(k + 1) + "] " + at(values) + " -> " + at(now) + "; ";
  }
  return said;
}

// An identification road on the motor; true when it ran through.
struct Road {
  const char* name;
  std::function<bool()> run;
};

// GWStator_auto on the motor with the radii `values` (mm) at 10 A, one current step at one
// rotor angle: true when the run failed (error word 1) with `said` at the start of its last
// message.
bool gws_failed_with(const std::array<float, 4>& radii, const std::string& said) {
  model::TplPar par{};
  const float values[] = {radii[0], radii[1], radii[2], radii[3], 1.0f,
                          1.0f,     10.0f,    1.0f,     1.0f,     0.0f};
  for (std::size_t k = 0; k < 10; ++k) par[k] = values[k];
  const model::TplPar given = par;
  model::TplGpar gpar{};
  model::TplIpar ipar{4, 1};
  int ierr = 0;
  const calc::SolverControl controls = *state().calc.solver;
  const LastMessageScope watch;
  calc::gwstator_auto(par, gpar, ipar, ierr);
  EXPECT_FALSE(calc::gwstator_auto_changed());
  // The next calculation solves as the designer set it, not with the run's one linear pass.
  EXPECT_TRUE(*state().calc.solver == controls);
  // The caller's record holds no parameters of a substitute that is not there.
  EXPECT_EQ(par, given);
  EXPECT_EQ(watch.last().substr(0, said.size()), said);
  return ierr == 1 && watch.last().starts_with(said);
}

// The roads: the d-axis search, the positions of GWStator_auto over the real stator (its first
// half, before the stator is replaced), the cogging torque, the Ld/Lq sweep, the whole
// template identification "ld_lq_ide_alt", and GWStator_auto failing after the real stator
// was replaced: in the calibration (a shaft radius of 30 mm, within the magnets, leaves the
// air-gap iteration a factor that would close the gap) and at the join (a rotor radius of
// 33 mm, half a millimetre inside the rotor's surface); their roads are true when the run
// failed so.
std::vector<Road> roads(const std::function<std::string(const char*)>& file) {
  auto stator_keys = [] {
    std::vector<std::int32_t> keys;
    calc::all_wdg_keys(keys);
    return keys;
  };
  auto d_axis = [] {
    float phi_d = -1.0f;
    return calc::search_d_axis(phi_d) == 0 ? phi_d : -1.0f;
  };
  return {
      {"d-axis search", [d_axis] { return d_axis() >= 0.0f; }},
      {"GWStator_auto positions",
       [] {
         // Rotor 33.5 mm, shaft 12 mm, stator 65 mm, mesh height 1 mm, 10 A, two current steps
         // at two rotor angles.
         model::TplPar par{};
         const float values[] = {33.5f, 12.0f, 65.0f, 1.0f, 1.0f, 1.0f, 10.0f, 2.0f, 2.0f, 0.0f};
         for (std::size_t k = 0; k < 10; ++k) par[k] = values[k];
         const model::TplGpar gpar{};
         const model::TplIpar ipar{4, 1};
         calc::GwsRun run;
         run.in = calc::gws_input(par, gpar, ipar);
         return calc::gws_real_stator(run);
       }},
      {"cogging torque",
       [stator_keys, d_axis] {
         const float phi_d = d_axis();
         int order = 0, n_el = 0;
         calc::calc_airgap_divisions(order, n_el);
         calc::CogTorque cog;
         // Order 60 of 360 divisions: six positions.
         return phi_d >= 0.0f && calc::calc_cog_torque(-1, n_el, phi_d, 60, calc::kCogSymNone,
                                                       stator_keys(), cog) == 0;
       }},
      {"Ld/Lq sweep",
       [stator_keys, d_axis] {
         calc::LdLqSweepSettings s;
         s.wdg_keys = stator_keys();
         for (std::int32_t key : s.wdg_keys) {
           float axis = 0.0f;
           calc::calc_wdg_axis(key, axis);
           s.wdg_axes.push_back(axis);
         }
         s.phi_d = d_axis();
         int order = 0;
         calc::calc_airgap_divisions(order, s.n_el);
         s.imax = 10.0f;
         s.ncur = 1;
         s.nrho = 1;
         s.unit = -1;
         calc::LdLqSweep out;
         return s.phi_d >= 0.0f && calc::calc_ld_lq(s, out) == 0;
       }},
      {"template identification",
       [file] {
         state().io.model_file->model_name = "t";
         quelm::test::write_file(file("t.SDA"), "011\tx:\t0\n");
         std::filesystem::remove(file("t.ZOV"));
         calc::ld_lq_ident_altern(nullptr);
         return std::filesystem::exists(file("t.ZOV"));
       }},
      {"GWStator_auto failed in the calibration",
       [] {
         return gws_failed_with({33.5f, 30.0f, 65.0f, 1.0f},
                                " GWStator_auto: the air gap cannot be scaled by ");
       }},
      {"GWStator_auto failed at the join",
       [] {
         return gws_failed_with({33.0f, 12.0f, 65.0f, 1.0f},
                                " GWStator_auto: the fundamental-wave stator was not joined to "
                                "the rotor");
       }},
  };
}

class IdentModelPutBack : public SmMotorFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(IdentModelPutBack, EveryRoadLeavesTheModelAsItFoundIt) {
  build_sm_motor({});
  ASSERT_EQ(run("m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1"), "");
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.n_beta = 1;
  mc.first_beta = mc.last_beta = -30.0f;
  if (!GetParam()) {
    // No model file: the work file of the temporary buffer is not open.
    int& unit = state().io.file_units->work_unit(io::WorkFile::Tmp);
    io::file_close_keep(unit);
    ASSERT_EQ(unit, 0);
  }
  for (const Road& road : roads([this](const char* name) { return file(name); })) {
    SCOPED_TRACE(road.name);
    // The middle of the air-gap mesh, as GWStator_auto takes it from its radii (mm).
    state().base.machine->fc_radius = 33.5f * 0.001f + 0.75f * (1.0f * 0.001f);
    const ModelView before = model_view();
    EXPECT_TRUE(road.run()) << log();
    EXPECT_EQ(changed(before, model_view()), "");
  }
}

INSTANTIATE_TEST_SUITE_P(ModelFile, IdentModelPutBack, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Open" : "None";
                         });

}  // namespace ident_model_put_back_test
}  // namespace quelm::qsl::test
