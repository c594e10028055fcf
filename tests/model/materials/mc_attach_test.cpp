// Attaching curve files to the model, detaching them, and reading the attached curves for a
// calculation.
#include "model/materials/mc_attach.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/materials/mc_spline.h"
#include "io/files/file_dirs.h"
#include "model/db/db_curves.h"
#include "model/db_test_helpers.h"
#include "model/materials/mc_calc_curves.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/mc_test_helpers.h"
#include "support/test_support.h"
#include "grf/view_state.h"

namespace quelm::model {
namespace {

using quelm::test::ScratchDir;

// Takes curve files through their life in the model: attach_mc_check gives a file its key,
// nonlinear_region puts the key on a superelement, read_mc_file loads the curves for a
// calculation, and detach_all_mc undoes the attachment. The tests work on global state, namely the
// curve table, the McKeyCurves store, the loaded flag and the control state, and count on a fresh
// one at their start. Where the cases of a loop need that too, the loop calls reset_state before
// making its folder. The files are copies of two fixtures, the soft iron curve M330.MC and the
// magnet family PMFAM.MC.
constexpr double kMu0 = 1.2566371e-6;

// A scratch folder with copies of reference curve files.
struct CurveFolder {
  ScratchDir dir;
  // Without a second name the copy keeps the fixture's name. A second name puts the same contents
  // under another path, which the model treats as another curve with a key of its own.
  std::string copy(const std::string& fixture, const std::string& as = "") {
    const std::string path = dir.file(as.empty() ? fixture : as);
    quelm::test::write_file(path, test::curve_fixture(fixture));
    return path;
  }
};

// A superelement of two triangles with the curve key.
int nonlinear_region(int key, float mag = 0.0f) {
  const int se = test::add_se();
  const int n1 = test::add_node(0.0f, 0.0f), n2 = test::add_node(0.01f, 0.0f);
  const int n3 = test::add_node(0.01f, 0.01f), n4 = test::add_node(0.0f, 0.01f);
  // The triangles share the diagonal from n1 to n3 of a square with sides of 0.01. Both start with
  // a reluctivity of 1.0, which the detach test expects to find unchanged on a region without a
  // curve.
  test::add_element(1, se, {n1, n2, n3}, 1.0f, mag, 0.0f);
  test::add_element(1, se, {n1, n3, n4}, 1.0f, mag, 0.0f);
  int s = se;
  SeFields f;
  // The fields are read first and written back as a whole, so that only the curve key changes. The
  // key goes in through its own variable s, and se stays as the value to return.
  read_se(2, s, f);
  f.mcv_typ = key;
  rewr_se(se, f);
  return se;
}

struct Attached {
  int key = 0, status = 0;
  float mu_r = 0.0f, br = 0.0f;
  std::string message;
};

// Attaches the file at the given path. The status is an input as well: -1 makes attach_mc_check
// take the name as it is, while the test without a chosen file passes 0 to ask the file selection
// and a positive value to have nothing picked. The last argument is the message length; with 0 the
// message stays empty.
Attached attach(const std::string& path, int kind) {
  Attached a;
  a.status = -1;
  std::string name = path;
  attach_mc_check(kind, a.key, a.mu_r, a.br, name, a.status, a.message, 60);
  return a;
}

TEST(CurveAttachment, SameFileTwiceGivesTheSameKey) {
  CurveFolder f;
  const std::string path = f.copy("M330.MC");
  const Attached a = attach(path, kExpectSoftIron);
  ASSERT_EQ(a.status, 0) << a.message;
  EXPECT_EQ(a.key, 1);
  // µr at 1 T: the point (1 T, 170 A/m) of the curve.
  EXPECT_NEAR(a.mu_r, 1.0 / (kMu0 * 170.0), 1.0);
  EXPECT_EQ(control().nonlin_flag, 1);
  // attach_mc_check gives the key and marks the model as nonlinear, but the curves do not count as
  // loaded until read_mc_file has run.
  EXPECT_EQ(mc_loaded_flag(), 0);
  const Attached b = attach(path, kExpectSoftIron);
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(b.key, 1);
  EXPECT_EQ(get_nummc(), 1);
  int key = 1;
  std::string name, base, text;
  read_mc(2, key, name, base, text);
  EXPECT_EQ(name, path.substr(0, 80));
  // The second name of the record is the file name without folder and extension; later messages
  // name the curve by it.
  EXPECT_EQ(base, "M330");
}

TEST(CurveAttachment, MissingFileIsRefusedAndTheRunGoesOn) {
  ScratchDir dir;
  const Attached a = attach(dir.file("NONE.MC"), kExpectSoftIron);
  EXPECT_EQ(a.status, kAttachNoFile);
  EXPECT_EQ(a.message, "MCV-File not found ");
  EXPECT_EQ(get_nummc(), 0);
}

TEST(CurveAttachment, NoFileChosenGivesStatus2) {
  Attached a;
  std::string name;
  a.status = 0;  // the file selection chooses nothing here
  attach_mc_check(kExpectSoftIron, a.key, a.mu_r, a.br, name, a.status, a.message, 60);
  EXPECT_EQ(a.status, kAttachNoFile);
  EXPECT_EQ(a.message, "MCV-File not found ");
  a.status = 5;  // positive: nothing is picked
  a.message.clear();
  attach_mc_check(kExpectSoftIron, a.key, a.mu_r, a.br, name, a.status, a.message, 0);
  EXPECT_EQ(a.status, kAttachNoFile);
  EXPECT_EQ(a.message, "");  // no message length, no message
}

TEST(CurveAttachment, WrongKindIsRefusedWithItsMessage) {
  CurveFolder f;
  const std::string magnets = f.copy("PMFAM.MC");
  const std::string iron = f.copy("M330.MC");
  struct Case {
    std::string path;
    int kind;
    const char* message;
  };
  // The message names the kind that was asked for, not the kind the file holds. The magnet family
  // is refused for a plain magnet too, so the two magnet kinds are not interchangeable.
  const Case cases[] = {
      {magnets, kExpectSoftIron, " Is not the B(H)-curve of soft iron !!"},
      {magnets, kExpectMagnet, " Is not the B(H)-curve of permanent magnet !!"},
      {magnets, kExpectOrientedIron, " Is not the B(H)-curve of orient. soft iron !!"},
      {iron, kExpectMagnetFamily, " Is not the B(H)-curve of PM with B(H, Brem) !!"}};
  for (const Case& c : cases) {
    const Attached a = attach(c.path, c.kind);
    EXPECT_EQ(a.status, kAttachWrongKind) << c.message;
    EXPECT_EQ(a.message, c.message);
    // The count must be back at 0 after each refusal, or the next case would start with a leftover
    // record.
    EXPECT_EQ(get_nummc(), 0) << "the record made for it is removed";
  }
  // A record that was there already stays.
  ASSERT_EQ(attach(magnets, kExpectMagnetFamily).status, 0);
  EXPECT_EQ(attach(magnets, kExpectSoftIron).status, kAttachWrongKind);
  EXPECT_EQ(get_nummc(), 1);
}

TEST(CurveAttachment, TwentyFirstFileFindsNoKeyButAttachedOnesStillDo) {
  CurveFolder f;
  std::vector<std::string> paths;
  for (int i = 1; i <= 21; ++i)
    paths.push_back(f.copy("M330.MC", "STEEL" + std::to_string(i) + ".MC"));
  for (int i = 0; i < 20; ++i)
    ASSERT_EQ(attach(paths[static_cast<std::size_t>(i)], kExpectSoftIron).status, 0) << i;
  const Attached full = attach(paths[20], kExpectSoftIron);
  EXPECT_EQ(full.status, kAttachNoKey);
  EXPECT_EQ(full.key, 0);
  EXPECT_EQ(full.message, " Attached number of nonlinear reached maximum!! Reset all.");
  const Attached again = attach(paths[7], kExpectSoftIron);
  EXPECT_EQ(again.status, 0);
  // paths[7] is STEEL8.MC, the eighth file attached, so its key is 8. A full table refuses new
  // files only; a name it already holds is still found.
  EXPECT_EQ(again.key, 8);
}

TEST(CurveAttachment, StoredNameMatchesOnlyTheSameName) {
  CurveFolder f;
  const std::string a = f.copy("M330.MC", "M330.MC");
  // The second name begins with the whole of the first. A comparison over the shorter length alone
  // would take M330.MCX for M330.MC and return key 1 for both.
  const std::string b = f.copy("M330.MC", "M330.MCX");
  EXPECT_EQ(attach(a, kExpectSoftIron).key, 1);
  EXPECT_EQ(attach(b, kExpectSoftIron).key, 2);
}

TEST(CurveAttachment, LongPathIsStoredCutAndFoundAgain) {
  CurveFolder f;
  // Folders are added until the folder path alone has at least 90 characters. The cut after 80
  // then falls inside the folders, and the stored part says nothing about the file name.
  std::filesystem::path deep = f.dir.path();
  while (deep.string().size() < 90) deep /= "a_rather_long_folder_name";
  std::filesystem::create_directories(deep);
  const std::string path = (deep / "M330.MC").string();
  quelm::test::write_file(path, test::curve_fixture("M330.MC"));
  const Attached first = attach(path, kExpectSoftIron);
  ASSERT_EQ(first.key, 1);
  int key = 1;
  std::string name, base, text;
  read_mc(2, key, name, base, text);
  // The record (and so the model file) holds the first 80 characters; the curve is read from
  // the whole path while the program runs.
  const auto& stored = db().mc_table.name[1];
  // The field is read over its full length without looking for an end, which works because the
  // path is longer than the field. Index 1 of the name column is the key.
  EXPECT_EQ(std::string(stored.data(), stored.size()), path.substr(0, 80));
  EXPECT_EQ(name, path);
  EXPECT_EQ(attach(path, kExpectSoftIron).key, 1);
  EXPECT_EQ(get_nummc(), 1);
  // Another file under the same first 80 characters is another curve.
  const std::string other = (deep / "M330b.MC").string();
  quelm::test::write_file(other, test::curve_fixture("M330.MC"));
  EXPECT_EQ(attach(other, kExpectSoftIron).key, 2);
  // Two records now hold the same 80 stored characters, so the right key can only be found through
  // the whole paths.
  EXPECT_EQ(attach(path, kExpectSoftIron).key, 1);
}

TEST(CurveAttachment, DetachAllMakesRegionsLinearAndFreesTheKeys) {
  CurveFolder f;
  const int key = attach(f.copy("M330.MC"), kExpectSoftIron).key;
  const int iron = nonlinear_region(key);
  // This region has no curve and serves as the comparison: detaching must leave its reluctivity of
  // 1.0 alone.
  const int air = nonlinear_region(0);
  detach_all_mc();
  int s = iron;
  SeFields fields;
  read_se(2, s, fields);
  EXPECT_EQ(fields.mcv_typ, 0);
  std::vector<std::int32_t> elements;
  get_se_ele(2, s, elements);
  for (std::int32_t e : elements) {
    // A former curve region becomes linear with a relative permeability of 1000, and 1 / 1000
    // gives the 0.001. The data sheet test below finds the same permeability as the starting
    // value.
    EXPECT_FLOAT_EQ(db().ele_table.reluc_1[static_cast<std::size_t>(e)], 0.001f);
    EXPECT_FLOAT_EQ(db().ele_table.reluc_2[static_cast<std::size_t>(e)], 0.001f);
  }
  s = air;
  get_se_ele(2, s, elements);
  EXPECT_FLOAT_EQ(db().ele_table.reluc_1[static_cast<std::size_t>(elements[0])], 1.0f);
  EXPECT_EQ(get_nummc(), 0);
  EXPECT_EQ(mc_loaded_flag(), 0);
  // The magnet file gets key 1, which the steel held before, so detaching has made the key free
  // again.
  EXPECT_EQ(attach(f.copy("PMFAM.MC"), kExpectMagnetFamily).key, 1);
}

TEST(CurveAttachment, TwoCurveDataSheetStartsFromNothingAttached) {
  CurveFolder f;
  ASSERT_EQ(attach(f.copy("M330.MC"), kExpectSoftIron).key, 1);
  McKeyCurves::RzvSheet& s = mc_key_curves().rzv;
  // Only key 1 has been given out, so the 3 belongs to no attached curve. It is there to show that
  // the sheet's keys are set back to 0.
  s.key = {3, 3};
  attach_mc_rzv();  // the file selection chooses nothing here
  EXPECT_EQ(get_nummc(), 0);
  EXPECT_EQ(s.key[0], 0);
  EXPECT_FLOAT_EQ(s.mu_r[0], 1000.0f);
}

// ---- Reading for the calculation -----------------------------------------------------------

struct CalcRead {
  int status = -1;
  std::string message;
};

// Loads the curves that the regions ask for by their keys, so a test has to attach files and make
// regions first. The status starts at -1 and cannot be mistaken for the 0 of a successful reading.
CalcRead read_for_calc() {
  CalcRead r;
  read_mc_file(r.status, r.message, 60);
  return r;
}

// Curve keys 1 and 2 hold the material factors of the two iron-loss sets where the other keys
// keep their curve's fill factor: neither attaching the curves nor reading them for a
// calculation puts a curve file's fill factor there (the losses of a set then took the curve's
// fill factor instead of m.ffactor, whatever the script set).
TEST(CalculationCurves, TheLossSetsKeepTheirMaterialFactorsWhenCurvesAreRead) {
  CurveFolder f;
  McKeyCurves& c = mc_key_curves();
  // Both factors are set before the first file is attached, so that either step, attaching or
  // reading, would show if it overwrote them. They are compared after each step for that reason.
  c.mck_fillf[1] = 1.8f;
  c.mck_fillf[2] = 1.3f;
  const int iron = attach(f.copy("M330.MC"), kExpectSoftIron).key;
  const int second = attach(f.copy("M330.MC", "M330B.MC"), kExpectSoftIron).key;
  ASSERT_EQ(iron, 1);
  ASSERT_EQ(second, 2);
  EXPECT_FLOAT_EQ(c.mck_fillf[1], 1.8f);
  EXPECT_FLOAT_EQ(c.mck_fillf[2], 1.3f);
  nonlinear_region(iron);
  nonlinear_region(second);
  const CalcRead r = read_for_calc();
  ASSERT_EQ(r.status, 0) << r.message;
  EXPECT_FLOAT_EQ(c.mck_fillf[1], 1.8f);
  EXPECT_FLOAT_EQ(c.mck_fillf[2], 1.3f);
}

TEST(CalculationCurves, NoRecordsGivesStatus1) {
  nonlinear_region(0);
  const CalcRead r = read_for_calc();
  EXPECT_EQ(r.status, kMcNoRecords);
  EXPECT_EQ(r.message, "Color:");
}

TEST(CalculationCurves, ModelWithoutCurveKeysIsLoadedAtOnce) {
  CurveFolder f;
  attach(f.copy("M330.MC"), kExpectSoftIron);
  // A curve is attached but no region carries its key. The reading then succeeds with nothing to
  // prepare, whereas an empty curve table ends with kMcNoRecords in the test before.
  nonlinear_region(0);
  const CalcRead r = read_for_calc();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(mc_loaded_flag(), 1);
}

TEST(CalculationCurves, SteelCurveIsPreparedForTheCalculation) {
  CurveFolder f;
  const int key = attach(f.copy("M330.MC"), kExpectSoftIron).key;
  nonlinear_region(key);
  const CalcRead r = read_for_calc();
  ASSERT_EQ(r.status, 0) << r.message;
  EXPECT_EQ(mc_loaded_flag(), 1);
  const McKeyCurves& c = mc_key_curves();
  const auto K = static_cast<std::size_t>(key);
  EXPECT_EQ(c.keys[(K)-1].kind, kCurveSoftIron);
  EXPECT_EQ(c.keys[(K)-1].ncurv, 1);
  EXPECT_EQ(c.keys[(K)-1].curves[0].npts, 20);
  EXPECT_FLOAT_EQ(c.keys[(K)-1].curves[0].bmax, 2.1f);
  // Below the point of largest permeability (0.85 T, 130 A/m: point 6) the curve becomes the
  // constant reluctivity there: those points get B = 0 and H = B / (µ0 µr).
  const float mur = 0.85f / (1.2566371e-6f * 130.0f);
  // mur is about 5203 here, so the constant reluctivity is about 1.92e-4. Points 1 to 6 of the
  // curve are the indices 0 to 5.
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(c.keys[(K)-1].curves[0].b[static_cast<std::size_t>(i)], 0.0f) << i;
    EXPECT_FLOAT_EQ(c.keys[(K)-1].curves[0].nua[static_cast<std::size_t>(i)], 1.0f / mur) << i;
  }
  // Point 6 gets its measured field back, since 0.85 / (µ0 · 5203) is 130 A/m again. The line of
  // constant reluctivity therefore meets the measured curve at this point.
  EXPECT_NEAR(c.keys[(K)-1].curves[0].h[5], 130.0f, 1e-3);
  // Index 6 is the first point above the constant part and keeps its measured induction.
  EXPECT_FLOAT_EQ(c.keys[(K)-1].curves[0].b[6], 1.0f);
  EXPECT_EQ(c.keys[(K)-1].curves[0].ntab, 45);
  // Index 47 lies past the 45 entries that ntab counts. The value there is that of vacuum, a
  // relative reluctivity of 1.
  EXPECT_FLOAT_EQ(c.keys[(K)-1].curves[0].nua[47], 1.0f);
  EXPECT_FLOAT_EQ(c.keys[(K)-1].curves[0].nub[47], 0.0f);
  // The loss part.
  EXPECT_FLOAT_EQ(c.mck_cw[K], 2.3f);
  EXPECT_FLOAT_EQ(c.mck_ind_coef[K], 1.85f);
  EXPECT_EQ(c.mck_nfreq[K], 3);
  EXPECT_EQ(c.mck_nind[K], 5);
  EXPECT_TRUE(c.mck_loss_ok[K]);
  // The loss table is indexed by key, then induction, then frequency.
  EXPECT_FLOAT_EQ(c.mck_loss[K][4][1], 9.3f);  // 1.7 T at 100 Hz
}

TEST(CalculationCurves, SteelCurveGivesARisingReluctivityWithItsSpline) {
  CurveFolder f;
  const int key = attach(f.copy("M330.MC"), kExpectSoftIron).key;
  nonlinear_region(key);
  ASSERT_EQ(read_for_calc().status, 0);
  ASSERT_NE(model::mc_spline_record(key, 1), nullptr);
  float previous = 0.0f, spare = 0.0f;
  // mc_nu takes B squared, so the steps are even in B²: i = 1600 gives 16 T², which is 4 T. The
  // last measured point, 2.1 T, is passed at about i = 441, and the rest of the loop tests the
  // extrapolation.
  for (int i = 0; i <= 1600; ++i) {  // up to 4 T, well into the extrapolation
    const float b2 = 0.01f * static_cast<float>(i);
    float nu = 0.0f, dnu = 0.0f;
    model::mc_nu(key, 1, b2, nu, dnu, spare);
    // previous starts at 0, so the first step also checks that the reluctivity is not negative.
    // The comparison allows equal values because the lower part of the curve is constant.
    EXPECT_GE(nu, previous) << "B² " << b2;
    EXPECT_GE(dnu, 0.0f) << "B² " << b2;
    EXPECT_LT(nu, 1.0f) << "B² " << b2;
    previous = nu;
  }
  // Through the measured points: µ0 H / B at 1.55 T, 2000 A/m.
  float nu = 0.0f, dnu = 0.0f;
  model::mc_nu(key, 1, 1.55f * 1.55f, nu, dnu, spare);
  // The expected value is about 0.00162, so the tolerance of 1e-7 asks for the measured point
  // itself and not just for a curve passing near it.
  EXPECT_NEAR(nu, kMu0 * 2000.0 / 1.55, 1e-7);
  // Far above the curve the polarisation saturates: nu tends to 1 from below.
  model::mc_nu(key, 1, 100.0f * 100.0f, nu, dnu, spare);
  // At the last point, 2.1 T and 100000 A/m, the polarisation is 2.1 - 0.126, or about 1.97 T. If
  // it stayed there, nu at 100 T would be 1 - 1.97 / 100, about 0.98. The bound of 0.97 leaves
  // room for it to grow to 3 T.
  EXPECT_GT(nu, 0.97f);
}

TEST(CalculationCurves, IdentificationLoadingGivesTheSolverTheCurveOfTheCalculationLoading) {
  // The rotor identification loads the curves with its own reader and then solves the field:
  // the reluctivity the solver looks up must be the steel's whatever ran before, as after the
  // calculation's loading. Before, a fresh program read the iron as vacuum (nu 1), and a key
  // whose spline an earlier load had built kept that curve.
  const struct {
    const char* before;
    bool earlier_spline;
  } cases[] = {{"nothing loaded before", false},
               {"a straight curve of mu_r 800 built for the key before", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    reset_state();  // each case on a fresh program
    CurveFolder f;
    const int key = attach(f.copy("M330.MC"), kExpectSoftIron).key;
    ASSERT_GT(key, 0);
    nonlinear_region(key);
    if (c.earlier_spline) {
      const float b[] = {0.0f, 1.0f, 2.0f};
      const float h[] = {0.0f, static_cast<float>(1.0 / (kMu0 * 800.0)),
                         static_cast<float>(2.0 / (kMu0 * 800.0))};
      // The straight curve is built under the same key and curve number that the steel uses. If it
      // were kept, nu would be 1 / 800 = 0.00125, while the steel has about 0.00162 at 1.55 T, far
      // outside the tolerance below.
      model::mc_spline_build(model::kMcSplineSubCurves, key, 1, 3, b, h, kCurveSoftIron, 0.0f);
    }
    int status = -1;
    std::string message;
    read_mc_file_t(status, message, 80);
    ASSERT_EQ(status, 0) << message;
    // The values are squares of B and cover the different parts of the curve: 0.04 is 0.2 T in the
    // constant part, the third is the measured point at 1.55 T, and 5.0 lies beyond the last point
    // at 2.1² = 4.41.
    const float b2s[] = {0.04f, 0.5f, 1.55f * 1.55f, 3.0f, 5.0f};
    std::vector<float> identification;
    for (const float b2 : b2s) {
      float nu = 0.0f, dnu = 0.0f;
      model::mc_nu_shared(key, 1, b2, nu, dnu);
      identification.push_back(nu);
    }
    // Through the measured point of the steel: µ0 H / B at 1.55 T, 2000 A/m.
    EXPECT_NEAR(identification[2], kMu0 * 2000.0 / 1.55, 1e-7);
    // Both loadings work on the same key, so the values of the first are collected before the
    // second one runs.
    ASSERT_EQ(read_for_calc().status, 0);
    for (std::size_t i = 0; i < std::size(b2s); ++i) {
      float nu = 0.0f, dnu = 0.0f;
      model::mc_nu_shared(key, 1, b2s[i], nu, dnu);
      // No tolerance is allowed here: the two loadings must lead to the same curve, not to two
      // similar ones.
      EXPECT_EQ(identification[i], nu) << "B² " << b2s[i];
    }
  }
}

TEST(CalculationCurves, CurveKeyWithoutRecordMarksTheRegionAndLoadsNothing) {
  CurveFolder f;
  attach(f.copy("M330.MC"), kExpectSoftIron);
  // The only record has key 1, so key 5 on this region points to no curve.
  nonlinear_region(5);
  testing::internal::CaptureStderr();
  const CalcRead r = read_for_calc();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.status, kMcMissing);
  EXPECT_EQ(r.message, "Missing file in dir: ");
  EXPECT_EQ(err, " Magnetic curve not attached!!\nAttach magnetic curves first !!\n");
  EXPECT_EQ(mc_loaded_flag(), 0);
  // Without graphics the first line alone, on the mask screen.
  grf::view().graphics_on = 0;
  // GoogleTest allows one capture of stderr at a time, so the first has to be fetched before this
  // one begins.
  testing::internal::CaptureStderr();
  read_for_calc();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " Magnetic curve not attached!!\n");
}

TEST(CalculationCurves, MissingFileNamesTheCurve) {
  CurveFolder f;
  const std::string path = f.copy("M330.MC");
  const int key = attach(path, kExpectSoftIron).key;
  nonlinear_region(key);
  std::filesystem::remove(path);
  testing::internal::CaptureStderr();
  const CalcRead r = read_for_calc();
  // Fetching the text ends the capture; what was printed is not compared here, only the message
  // handed back.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.status, kMcMissing);
  EXPECT_EQ(r.message, "Missing file in dir: M330");
  // The reading reports the vanished file but keeps its record. Removing such records is left to
  // check_mc_files.
  EXPECT_EQ(get_nummc(), 1);
}

TEST(CalculationCurves, FileMissingUnderItsNameIsTakenFromTheCurveDirectory) {
  CurveFolder f;
  const int key = attach(f.copy("M330.MC"), kExpectSoftIron).key;
  nonlinear_region(key);
  std::filesystem::rename(f.dir.file("M330.MC"), f.dir.file("moved"));
  std::filesystem::create_directories(f.dir.path() / "curves");
  std::filesystem::rename(f.dir.file("moved"), f.dir.path() / "curves" / "M330.MC");
  // The directory is stored with its slash at the end, because the path found below is expected to
  // be the directory followed directly by the file name.
  std::string in_dir = (f.dir.path() / "curves").string() + "/", out_dir = in_dir;
  io::file_dirs(io::kDirsStore, io::kKindCurves, in_dir, out_dir);
  std::string name, path;
  int found = -1;
  copy_mc_name(key, name, path, found);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(path, in_dir + "M330.MC");
  const CalcRead r = read_for_calc();
  EXPECT_EQ(r.status, 0) << r.message;
  EXPECT_EQ(mc_key_curves().keys[(static_cast<std::size_t>(key)) - 1].curves[0].npts, 20);
}

TEST(CalculationCurves, ANameStoredWithBackslashesIsFoundWithSlashesAndKeptAsStored) {
  CurveFolder f;
  std::filesystem::create_directories(f.dir.path() / "steel");
  f.copy("M330.MC", "steel/M330.MC");
  // The curve record of a model file of an earlier release: "\\" as separator.
  const std::string stored = f.dir.path().string() + "/steel\\M330.MC";
  int key = 0, error = 0;
  // The record is made by hand, without attach_mc_check, so that the name goes in exactly as
  // given: get a free key, write the record under it, then pass the key to add_mc_to_cf.
  nxt_mckey(key, error);
  writ_mc(key, stored, "M330", "");
  add_mc_to_cf(key);
  nonlinear_region(key);
  std::string name, path;
  int found = -1;
  copy_mc_name(key, name, path, found);
  // Where a backslash is an ordinary character, the stored name taken literally would mean a file
  // called "steel\M330.MC", which does not exist. Finding it shows that the separator is converted
  // for the lookup.
  EXPECT_EQ(found, 0);
  const CalcRead r = read_for_calc();
  EXPECT_EQ(r.status, 0) << r.message;
  EXPECT_EQ(mc_key_curves().keys[static_cast<std::size_t>(key) - 1].curves[0].npts, 20);
  // The record keeps the name as it was stored.
  int k = key;
  std::string kept, name2, text3;
  read_mc(2, k, kept, name2, text3);
  EXPECT_EQ(kept, stored);
}

TEST(CalculationCurves, CopyCurveNameOfKeysWithoutRecordOrFile) {
  // The strings start out filled so that the test can tell an emptied name from one that was left
  // alone.
  std::string name = "x", path = "y";
  int found = -1;
  copy_mc_name(0, name, path, found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(name, "");
  copy_mc_name(4, name, path, found);
  EXPECT_EQ(found, 1);
  int key = 0, error = 0;
  nxt_mckey(key, error);
  writ_mc(key, "/nowhere/GONE.MC", "GONE", "");
  add_mc_to_cf(key);
  copy_mc_name(key, name, path, found);
  // found tells three cases apart: 0 for a file that was found, 1 for a key without a record, and
  // 2 for a record whose file is gone. In the last case name and path are still filled in.
  EXPECT_EQ(found, 2);
  EXPECT_EQ(name, "GONE");
  EXPECT_EQ(path, "/nowhere/GONE.MC");
}

TEST(CalculationCurves, DamagedFileKeepsItsRecordAndTheCurvesAsTheyWere) {
  CurveFolder f;
  const std::string path = f.copy("M330.MC");
  const int key = attach(path, kExpectSoftIron).key;
  nonlinear_region(key);
  ASSERT_EQ(read_for_calc().status, 0);
  // A copy of the store, taken before the damaged file is read, since the next reading works on
  // the same global object.
  const McKeyCurves before = mc_key_curves();
  // The file is cut inside its point record.
  quelm::test::write_file(path, test::curve_fixture("M330.MC").substr(0, 300));
  testing::internal::CaptureStderr();
  const CalcRead r = read_for_calc();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.status, kMcMissing);
  EXPECT_EQ(r.message, "Error in File-data M330");
  // The message line names the record and what it should hold.
  EXPECT_EQ(err, "Error in File-data (record 6 of " + path +
                     ": expected the B(H) points of curve 1)\n");
  EXPECT_EQ(get_nummc(), 1);
  // The old curves stay in the store, but they no longer count as loaded.
  EXPECT_EQ(mc_loaded_flag(), 0);
  const auto K = static_cast<std::size_t>(key);
  EXPECT_EQ(mc_key_curves().keys[K - 1], before.keys[K - 1]);
}

TEST(CalculationCurves, LossCountsAndExponentOfTheFileAreChecked) {
  struct Case {
    int nfreq;
    float ind_coef;
    int nfreq_after;
    float ind_coef_after;
    bool loss_ok;
  };
  // A count of 60 frequencies is not accepted: it becomes 0 and the loss table is marked unusable,
  // while the exponent is kept. An exponent of 3.5 is replaced by 2.0 and the table stays usable.
  // An exponent of 2.5 passes unchanged.
  const Case cases[] = {
      {60, 1.85f, 0, 1.85f, false}, {3, 3.5f, 3, 2.0f, true}, {3, 2.5f, 3, 2.5f, true}};
  for (const Case& c : cases) {
    reset_state();
    CurveFolder f;
    std::vector<std::string> r = test::split_records(test::curve_fixture("M330.MC"));
    // The frequency count opens the tenth record, and the exponent below lies at byte 24 of the
    // ninth. Both are overwritten in place, so the record lengths stay as they were.
    test::put_i4(r[9], 0, c.nfreq);
    std::memcpy(r[8].data() + 24, &c.ind_coef, 4);
    const std::string path = f.dir.file("M330.MC");
    quelm::test::write_file(path, test::join_records(r));
    const int key = attach(path, kExpectSoftIron).key;
    nonlinear_region(key);
    ASSERT_EQ(read_for_calc().status, 0);
    const McKeyCurves& k = mc_key_curves();
    const auto K = static_cast<std::size_t>(key);
    EXPECT_EQ(k.mck_nfreq[K], c.nfreq_after) << c.nfreq;
    EXPECT_FLOAT_EQ(k.mck_ind_coef[K], c.ind_coef_after) << c.ind_coef;
    EXPECT_EQ(k.mck_loss_ok[K], c.loss_ok) << c.nfreq;
  }
}

TEST(CalculationCurves, LinearParametersOfSteelAndMagnetFiles) {
  CurveFolder f;
  float ur = 0.0f, br = 0.0f;
  int kind = 0, status = -1;
  const int iron = attach(f.copy("M330.MC"), kExpectSoftIron).key;
  // lin_par_mc needs only an attached key; no region has been made and no calculation reading has
  // run.
  lin_par_mc(iron, ur, kind, br, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(kind, kCurveSoftIron);
  // The curve point at 1 T and 170 A/m gives about 4681, the same permeability that attaching
  // reports.
  EXPECT_NEAR(ur, 1.0 / (kMu0 * 170.0), 1.0);
  const int magnet = attach(f.copy("PMFAM.MC"), kExpectMagnetFamily).key;
  lin_par_mc(magnet, ur, kind, br, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(kind, kCurveMagnetFamily);
  // The sets of the family run from 1.1 over 1.2 to 1.3, so the value handed back is that of the
  // last set.
  EXPECT_FLOAT_EQ(br, 1.3f);
  EXPECT_FLOAT_EQ(ur, 1.0f);
  lin_par_mc(7, ur, kind, br, status);
  EXPECT_EQ(status, kMcFileNotFound);
}

TEST(CalculationCurves, SaturationOfTheFirstCurve) {
  CurveFolder f;
  const int key = attach(f.copy("M330.MC"), kExpectSoftIron).key;
  float bsat = -1.0f, mursat = -1.0f;
  int status = -1;
  b_saturation(key, bsat, mursat, status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(bsat, 2.1f);
  // The last point of the curve, 2.1 T at 100000 A/m, gives about 16.7.
  EXPECT_NEAR(mursat, 2.1 / (kMu0 * 100000.0), 1e-3);
  b_saturation(0, bsat, mursat, status);
  EXPECT_EQ(status, kMcNoKey);
  std::filesystem::remove(f.dir.file("M330.MC"));
  b_saturation(key, bsat, mursat, status);
  // The call needs the file again although an earlier one succeeded, and it sets bsat to 0 rather
  // than leaving the former 2.1 in place.
  EXPECT_EQ(status, kMcSatNotFound);
  EXPECT_EQ(bsat, 0.0f);
}

TEST(CalculationCurves, RecordsOfVanishedFilesAreDetached) {
  CurveFolder f;
  attach(f.copy("M330.MC"), kExpectSoftIron);
  attach(f.copy("PMFAM.MC"), kExpectMagnetFamily);
  // The flag is set by hand, as no curves have been read. Otherwise it would be 0 from the start,
  // and its clearing at the end would not show.
  set_mc_loaded_flag(1);
  int status = -1;
  check_mc_files(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(get_nummc(), 2);
  std::filesystem::remove(f.dir.file("PMFAM.MC"));
  check_mc_files(status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(get_nummc(), 1);
  // Detaching a record changes the set of curves, so the flag is cleared and a calculation has to
  // read them again.
  EXPECT_EQ(mc_loaded_flag(), 0);
}

TEST(CalculationCurves, AttachDetachAndReloadThroughTheModel) {
  CurveFolder f;
  const int key = attach(f.copy("M330.MC"), kExpectSoftIron).key;
  nonlinear_region(key);
  ASSERT_EQ(read_for_calc().status, 0);
  detach_all_mc();
  // The region still exists, but without a curve record the reading ends at once with the status
  // for an empty table.
  EXPECT_EQ(read_for_calc().status, kMcNoRecords);
  const int again = attach(f.copy("M330.MC"), kExpectSoftIron).key;
  EXPECT_EQ(again, 1);
  // A new region is needed because detach_all_mc has set the curve key of the first one to 0.
  // Without it the reading would succeed, but no region would use the curve.
  const int se = nonlinear_region(again);
  (void)se;
  const CalcRead r = read_for_calc();
  EXPECT_EQ(r.status, 0) << r.message;
  EXPECT_EQ(mc_loaded_flag(), 1);
  EXPECT_EQ(mc_key_curves().keys[(1) - 1].curves[0].npts, 20);
}

}  // namespace
}  // namespace quelm::model
