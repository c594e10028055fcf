// The pieces of the mechanical result pictures: the deformation scale, the frequency text and
// the movie delay, the colour range of the joint compression, and the mechanical temporary
// buffer against the rotation buffer.
#include "qsl/backends/lua_eigenform.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "calc/mech/stress_hypotheses.h"
#include "io/files/file_units.h"
#include "io/units/unit_table.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "qsl/backends/lua_joint_compr.h"
#include "qsl_fixture.h"
#include "store/buffers/mech_work_buffer.h"
#include "store/buffers/work_buffers.h"
#include "../calc/mech/mech_mesh.h"

namespace quelm::qsl::test {
namespace mech_results_test {
namespace {

// Checks each helper on its own with small inputs whose results can be worked out by hand. Most
// tests call plain functions that return a scale, a text, a delay or a range, while the first and
// last work on the program-wide model database. The first test therefore resets that state before
// and after itself, and the last one runs on a fixture. The buffer test saves, changes and
// restores the model, then compares two saves of one unchanged model.
TEST(MechResultPictures, ScaleDrawsTheLargestDisplacementAsFivePercentOfTheLargestRadius) {
  reset_state();
  const int se = calc::test::add_mech_se({});
  const int a = model::test::add_node(0.0f, 0.0f), b = model::test::add_node(0.2f, 0.0f);
  const int c = model::test::add_node(0.0f, 0.1f);
  model::test::add_element(1, se, {a, b, c});
  // With all displacements zero there is nothing to divide by, so the fixed scale 10 is expected.
  EXPECT_FLOAT_EQ(deform_scale_auto(), 10.0f);  // no displacement
  // Only an imaginary part is set, so the scale must take it into account. The largest radius is
  // 0.2 (node b), five percent of it is 0.01, and 0.01 / 1e-4 gives 100.
  model::db().nod_table.vp_im[static_cast<std::size_t>(c)] = 1e-4f;
  EXPECT_NEAR(deform_scale_auto(), 100.0f, 1e-3);
  reset_state();
}

TEST(MechResultPictures, FrequencyTextAndMovieDelay) {
  EXPECT_EQ(eigenfrequency_text(1234.56f), "Eigenfrequenz =    1234.6 Hz  ");
  // Zero already counts as the negative case. Both texts are 30 characters long.
  EXPECT_EQ(eigenfrequency_text(0.0f), " !!! negativer Eigenwert !!!  ");
  struct Case {
    float f;
    int delay;
  };
  // The delay neither only rises nor only falls with frequency: 1 Hz gives 20, 50 Hz gives 25 and
  // 1000 Hz gives 14.
  for (const Case& c : {Case{50.0f, 25}, Case{1000.0f, 14}, Case{1.0f, 20}, Case{0.5f, 20}, Case{0.0f, 20}})
    EXPECT_EQ(movie_frame_delay(c.f), c.delay) << c.f;
}

// The frequency text of the eigenform picture and the stress text of one element against
// those gfortran writes (tests/fixtures/mech/mech_texts.txt, each line closed by "|").
TEST(MechResultPictures, FrequencyAndStressTextsAreThoseGfortranWrites) {
  std::vector<std::string> lines;
  {
    std::istringstream in(quelm::test::read_file(quelm::test::fixture("mech/mech_texts.txt")));
    // Cutting at the last bar keeps the trailing blanks, which belong to the compared texts.
    for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.rfind('|')));
  }
  // Four frequencies, one negative eigenvalue and four stresses, in that order; the indexing below
  // relies on it.
  ASSERT_EQ(lines.size(), 9u);
  const float frequencies[] = {1234.56f, 318.8f, 0.04f, 99999.94f};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(eigenfrequency_text(frequencies[i]), lines[i]) << i;
  EXPECT_EQ(eigenfrequency_text(-1.0f), lines[4]);
  struct Case {
    int code;
    float value;
  };
  const Case stresses[] = {{calc::kStressVonMises, 73.5f},
                           {calc::kStressSigmaPhi, -1.25f},
                           {calc::kStressTresca, 123456.7f},
                           {calc::kStressRankine, -0.0004f}};
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(calc::stress_value_text(stresses[i].code, stresses[i].value), lines[5 + i]) << i;
}

TEST(MechResultPictures, JointCompressionRangeWithinSixTenthsStepsByFiveHundredths) {
  struct Case {
    const char* name;
    float max, min;
    int joints;
    float lo, hi, step;
  };
  // Beyond 0.6 the end of larger magnitude stays fixed and the range spans 25 steps: 48 and 24
  // give 23 to 48, -24 and -48 give -48 to -23.
  const Case cases[] = {
      {"no joint", 0.0f, 0.0f, 0, -0.6f, 0.6f, 0.05f},
      {"small values", 0.3f, -0.2f, 1, -0.6f, 0.6f, 0.05f},
      {"compression", 48.0f, 24.0f, 1, 48.0f - 25.0f, 48.0f, 1.0f},
      {"tension", -24.0f, -48.0f, 1, -48.0f, -23.0f, 1.0f},
  };
  for (const Case& c : cases) {
    JointCompression jc;
    // Unset entries hold extremes that can't win a search for the largest or smallest value; with
    // no joints they must not reach the range.
    jc.max.assign(64, -1.0e32f);
    jc.min.assign(64, 1.0e32f);
    if (c.joints > 0) {
      jc.max[0] = c.max;
      jc.min[0] = c.min;
    }
    const JointComprRange g = joint_compr_range(jc, c.joints);
    EXPECT_FLOAT_EQ(g.lo, c.lo) << c.name;
    EXPECT_FLOAT_EQ(g.hi, c.hi) << c.name;
    EXPECT_FLOAT_EQ(g.step, c.step) << c.name;
  }
}

class MechTempBuffer : public QslFixture {};

TEST_F(MechTempBuffer, HoldsTheRotationBufferByteForByteAndWorksWithoutAModelFile) {
  // Without a model file the buffer lives in memory all the same.
  const int se = calc::test::add_mech_se({});
  model::test::add_element(1, se,
                           {model::test::add_node(0, 0), model::test::add_node(1, 0),
                            model::test::add_node(0, 1)});
  ASSERT_EQ(store::save_wrkbuf_mech_tmp(), 0);
  // A fourth node makes the restore visible, as the count must drop back to 3.
  model::test::add_node(5, 5);
  ASSERT_EQ(store::rest_wrkbuf_mech_tmp(), 0);
  EXPECT_EQ(model::get_numnd(), 3);
  ASSERT_EQ(run("new_model_force('buf', 'buffers')\nnc_rec(0, 0, 10, 10, '----', 0)\ncreate_mesh()"), "")
      << log();
  ASSERT_EQ(store::save_wrkbuf_rotate(), 0);
  // Nothing may change the model between the two saves, or the byte comparison below loses its
  // meaning.
  ASSERT_EQ(store::save_wrkbuf_mech_tmp(), 0);
  const int unit = state().io.file_units->work_unit(io::WorkFile::Tmr);
  ASSERT_GT(unit, 0);
  state().io.units->rewind(unit);
  const std::string tmr = quelm::test::read_file(state().io.units->name_of(unit));
  EXPECT_EQ(tmr, state().store.mech_buffer->tmp_records);
}

}  // namespace
}  // namespace mech_results_test
}  // namespace quelm::qsl::test
