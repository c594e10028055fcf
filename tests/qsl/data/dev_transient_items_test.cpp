// The current-density, current and loss items of the element, superelement and subregion
// readers in the transient state: the copper bar in a slot fed by 1 kA at 50 Hz, run a quarter
// period in time; after the run the items are those of the state it left, as the colour plot
// of the current density shows them, and the bar's element currents sum to its current.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/ec_density.h"
#include "io/files/model_file_state.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/mesh/element_geometry.h"
#include "model/windings/wdg_circuit_data.h"
#include "qsl/data/dev_access.h"
#include "qsl/data/dev_elem_data.h"
#include "qsl/data/dev_spel_data.h"
#include "qsl/data/dev_sreg_data.h"
#include "qsl/runtime/qsl_state.h"
#include "store/buffers/ts_work_buffer.h"
#include "support/result_rows.h"
#include "support/test_support.h"
#include "ts/ts_bar_in_slot_model.h"
#include "ts/ts_runs.h"

namespace quelm::qsl {
namespace {

using ts::test::kAmps;
using ts::test::kFreq;
using ts::test::kSigma;

float elem_item(int key, std::string_view name, int i = 0) {
  DevData data;
  EXPECT_TRUE(dev_read_elem_data(kAccKey, key, name, 1, 1, data)) << data.message;
  const auto u = static_cast<std::size_t>(i);
  return data.reals.size() > u ? data.reals[u] : 0.0f;
}

template <class Reader>
float item(Reader read, int key, std::string_view name) {
  DevData data;
  EXPECT_TRUE(read(kAccKey, key, name, data)) << data.message;
  return data.reals.empty() ? 0.0f : data.reals[0];
}

// The voltage the run wrote for its last step in its voltage file (one winding: time and
// voltage on each line).
double last_recorded(const std::string& file) {
  const auto rows = quelm::test::section_rows(quelm::test::read_file(file), "Time [s]", 2);
  return rows.empty() ? 0.0 : rows.back()[1];
}

// Also with the frequency an earlier time-harmonic solution left: the transient state is an
// instant, its losses are the same and not halved.
TEST(DevTransientItems, TheBarsItemsAfterARunAreThoseOfTheStateThePlotsShow) {
  double loss_without_freq = 0.0;
  for (const float left_freq : {0.0f, static_cast<float>(2.0 * kPiDouble * kFreq)}) {
    SCOPED_TRACE(left_freq);
    const ts::test::Slot s = ts::test::build();
    quelm::test::ScratchDir scratch;
    scratch.enter();
    state().io.model_file->model_name = "bar";
    control().coord_system = kCoordCartesian;
    control().nonlin_flag = 0;
    control().direct_solver = 1;
    qsl_state().unit_of_length = 1e-3;
    int status = 0;
    std::string msg;
    model::lua_def_ext_source(s.wb, model::kWaveSinus, model::kExtSourceCurrent,
                              static_cast<float>(kAmps), 0.0f, static_cast<float>(kFreq), status,
                              msg);
    const auto dt = static_cast<float>(1.0 / (kFreq * 100));
    const ts::TsRunArgs a{0, 25 * dt, 0.999f * dt, 0.999f * dt, dt, 0.01f, 0.1f};
    float end = 0.0f;
    ASSERT_EQ(ts::calc_field_ts(a, end, msg, 80).code, 0) << msg;
    control().problem_type = kProblemTransient;
    control().field_freq = left_freq;
    const double dir = model::db().sr_table.curdir[static_cast<std::size_t>(s.sr)];
    const double current = dir * kAmps;  // the last step's, at the peak of the sine
    double sum = 0.0;
    for (const int e : model::se_element_keys(s.se)) {
      const double mm2 = model::calc_ele_area(1, e) * 1e6;
      const float j = elem_item(e, "ecurd");
      sum += j * mm2;
      // The colour plot's density at the element's centre, which on a linear triangle is its
      // mean.
      float jr = 0.0f, ji = 0.0f;
      {
        const store::TsBufferView plotted;
        int kind = 0;
        float xw = 0.0f, yw = 0.0f;
        calc::calc_ec_density(e, kind, 1.0f / 3.0f, 1.0f / 3.0f, xw, yw, jr, ji);
      }
      EXPECT_NEAR(j, jr * 1e-6, 1e-3 * kAmps / (s.area * 1e6)) << e;
      EXPECT_EQ(elem_item(e, "ecurd", 1), 0.0f);
    }
    EXPECT_NEAR(sum, current, 2e-3 * kAmps);
    EXPECT_NEAR(item(dev_read_spel_data, s.se, "ecur"), current, 2e-3 * kAmps);
    EXPECT_NEAR(item(dev_read_spel_data, s.se, "curd"), current / (s.area * 1e6),
                2e-3 * kAmps / (s.area * 1e6));
    EXPECT_NEAR(item(dev_read_sreg_data, s.sr, "cur"), current, 2e-3 * kAmps);
    // The bar's voltage is the one the run wrote for its last step, in volts and real.
    const double u = last_recorded("bar.stv");
    ASSERT_GT(std::fabs(u), 1e-3);
    DevData volt;
    int sr = s.sr;
    EXPECT_TRUE(dev_read_sreg_data(kAccKey, sr, "volt", volt)) << volt.message;
    ASSERT_EQ(volt.reals.size(), 2u);
    EXPECT_NEAR(volt.reals[0], u, 1e-5 * std::fabs(u));
    EXPECT_EQ(volt.reals[1], 0.0f);
    // Loss per millimetre of length: the eddy currents raise it above I^2 R of the uniform
    // density, and the elements' loss densities make up the superelement's.
    const double dc = kAmps * kAmps / (kSigma * s.area) * 1e-3;
    const float loss = item(dev_read_spel_data, s.se, "eclos");
    EXPECT_GT(loss, 1.05 * dc);
    EXPECT_LT(loss, 2.0 * dc);
    double by_elements = 0.0;
    for (const int e : model::se_element_keys(s.se))
      by_elements += elem_item(e, "eclosd") * model::calc_ele_area(1, e) * 1e6;
    EXPECT_NEAR(by_elements, loss, 1e-3 * loss);
    if (left_freq == 0.0f) loss_without_freq = loss;
    EXPECT_NEAR(loss, loss_without_freq, 1e-4 * loss_without_freq);
  }
}

}  // namespace
}  // namespace quelm::qsl
