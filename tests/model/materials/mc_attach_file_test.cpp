// Attaching binary curve files for the calculation, and the curve store's exchange with files
// of the working directory.
#include "model/materials/mc_attach_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "model/materials/loss_data.h"
#include "model/materials/mc_spline.h"
#include "model/db/db_curves.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/mc_test_helpers.h"
#include "support/test_support.h"

namespace quelm::model {
namespace {

using quelm::test::ScratchDir;

// Writes curve files into a scratch folder, some of them with altered or dropped records or cut
// short, attaches them with attach_mcurve_data and compares key, status, message and the global
// curve store with what the file should give. Result starts with key and status at -1, so a call
// that left them untouched would not pass as a success. The attachment tests count on an empty
// curve table at their start, since they expect key 1 for the first file and absolute record
// counts. The last test loads and saves a single curve by its bare name in the working directory
// instead.
struct Result {
  int key = -1, status = -1;
  std::string message;
};

Result attach_file(const std::string& path) {
  Result r;
  attach_mcurve_data(r.key, "group", path, r.status, r.message);
  return r;
}

TEST(CurveFileAttachment, FamilyIsReadSetBySet) {
  ScratchDir dir;
  const std::string path = dir.file("PMFAM.MC");
  quelm::test::write_file(path, test::curve_fixture("PMFAM.MC"));
  const Result r = attach_file(path);
  ASSERT_EQ(r.status, 0) << r.message;
  EXPECT_EQ(r.key, 1);
  EXPECT_EQ(mc_loaded_flag(), 1);
  const McKeyCurves& c = mc_key_curves();
  // Keys count from 1 but the keys array from 0, hence (1) - 1. The mck_ arrays used further down
  // are indexed by the key itself, so key 1 is found there at index 1.
  EXPECT_EQ(c.keys[(1) - 1].kind, kCurveMagnetFamily);
  EXPECT_EQ(c.keys[(1) - 1].ncurv, 3);
  for (std::size_t s = 0; s < 3; ++s) {
    // The three sets are ordered by rising par: 1.1, 1.2 and 1.3 for s = 0, 1, 2.
    EXPECT_FLOAT_EQ(c.keys[(1) - 1].curves[s].par, 1.1f + 0.1f * static_cast<float>(s)) << s;
    EXPECT_EQ(c.keys[(1) - 1].curves[s].npts, 10) << s;
    EXPECT_FLOAT_EQ(c.keys[(1) - 1].curves[s].bmax, c.keys[(1) - 1].curves[s].par)
        << s;  // the point at H = 0
    // The reference induction lies below the largest B by the coercive field strength.
    EXPECT_LT(c.keys[(1) - 1].curves[s].bref, c.keys[(1) - 1].curves[s].bmax) << s;
    // Spline records are asked for by key and curve number, both counted from 1, so s = 0 is curve
    // 1.
    EXPECT_NE(model::mc_spline_record(1, static_cast<int>(s) + 1), nullptr) << s;
  }
  int key = 1;
  std::string name, group, text;
  read_mc(2, key, name, group, text);
  EXPECT_EQ(group, "group");
  // Again: the same key, read anew.
  const Result again = attach_file(path);
  EXPECT_EQ(again.key, 1);
  EXPECT_EQ(get_nummc(), 1);
}

TEST(CurveFileAttachment, OneCurveFileTakesTheRemanenceOfItsMaterialRecord) {
  ScratchDir dir;
  std::vector<std::string> rec = test::split_records(test::curve_fixture("M330.MC"));
  const float br = 0.4f;
  // The remanence is the first four bytes of the fifth record. Only these bytes change, so the
  // record keeps its length and the file can be joined again.
  std::memcpy(rec[4].data(), &br, 4);
  const std::string path = dir.file("BR.MC");
  quelm::test::write_file(path, test::join_records(rec));
  const Result r = attach_file(path);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(mc_key_curves().keys[(1) - 1].ncurv, 1);
  EXPECT_FLOAT_EQ(mc_key_curves().keys[(1) - 1].curves[0].par, 0.4f);
  EXPECT_FLOAT_EQ(mc_key_curves().mck_cw[1], 2.3f);
}

TEST(CurveFileAttachment, FileWithoutLossRecordTakesIronLossSetOneAndStaysUnwritten) {
  ScratchDir dir;
  std::vector<std::string> rec = test::split_records(test::curve_fixture("M330.MC"));
  // Keeps the records at index 0 to 7 and drops the loss coefficients at index 8 with what follows
  // them.
  rec.resize(8);
  const std::string bytes = test::join_records(rec);
  const std::string path = dir.file("NOLOSS.MC");
  quelm::test::write_file(path, bytes);
  const Result r = attach_file(path);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(quelm::test::read_file(path), bytes);
  const McKeyCurves& c = mc_key_curves();
  const model::FeLossCoeffs& fe = *state().model.fe_loss;
  // On the left, index 1 is the curve key; on the right it is the iron-loss set. The values are
  // taken over unchanged, so they are compared exactly.
  EXPECT_EQ(c.mck_base_freq[1], fe.basfreq[1]);
  EXPECT_EQ(c.mck_ch[1], fe.ch[1]);
  EXPECT_EQ(c.mck_cw[1], fe.cw[1]);
  EXPECT_EQ(c.mck_ind_coef[1], fe.indcoef[1]);
  // The curve is not left without its spline (it would act as air).
  EXPECT_NE(model::mc_spline_record(1, 1), nullptr);
}

TEST(CurveFileAttachment, DamagedFileLeavesTheModelAsItWas) {
  ScratchDir dir;
  const std::string good = dir.file("PMFAM.MC");
  quelm::test::write_file(good, test::curve_fixture("PMFAM.MC"));
  ASSERT_EQ(attach_file(good).status, 0);
  // This has to be a copy: mc_key_curves() gives the global store, and a reference would compare
  // the store with itself after the failed attach.
  const McKeyCurves before = mc_key_curves();
  // A new file that ends inside its curves: refused, no record made.
  const std::string cut = dir.file("CUT.MC");
  // This cut falls between two records, after the sixth, while the cut at 1000 bytes below falls
  // inside record 8. The two cases give different messages.
  quelm::test::write_file(cut, test::curve_fixture("M330.MC").substr(0, 568));
  Result r = attach_file(cut);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.message, "Error in File-data, no EOF (end of File) (the file ends after record 6 of " +
                           cut + ", before the reluctivity table of curve 1)");
  EXPECT_EQ(get_nummc(), 1);
  // The attached file damaged: its record and its curves stay.
  quelm::test::write_file(good, test::curve_fixture("PMFAM.MC").substr(0, 1000));
  r = attach_file(good);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.message, "Error in File-data (record 8 of " + good +
                           ": expected the interval coefficients of curve 1)");
  EXPECT_EQ(get_nummc(), 1);
  EXPECT_EQ(mc_key_curves().keys, before.keys);
  // The curves are still there, but the failed reading has cleared the loaded flag that the first
  // attach had set.
  EXPECT_EQ(mc_loaded_flag(), 0);
  // No file at all.
  r = attach_file(dir.file("NONE.MC"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(get_nummc(), 1);
}

TEST(CurveFileAttachment, TwentyFirstFileIsRefused) {
  ScratchDir dir;
  for (int i = 1; i <= 21; ++i) {
    // The names must differ, because attaching the same path again returns the key it already has
    // and would not fill the table.
    const std::string path = dir.file("F" + std::to_string(i) + ".MC");
    quelm::test::write_file(path, test::curve_fixture("M330.MC"));
    const Result r = attach_file(path);
    if (i <= 20) {
      ASSERT_EQ(r.status, 0) << i;
    } else {
      EXPECT_EQ(r.status, 13001);
      EXPECT_EQ(r.key, 0);
      EXPECT_EQ(r.message, " Attached number of nonlinear reached maximum!! Reset all.");
    }
  }
}

TEST(CurveStoreFiles, LoadAndSaveInTheWorkingDirectory) {
  ScratchDir dir;
  // The file names below are relative, so the scratch folder must be entered before the first of
  // them is used.
  dir.enter();
  quelm::test::write_file("M330.MC", test::curve_fixture("M330.MC"));
  std::string name = "M330.MC";
  int done = 0, status = -1;
  load_mc_file(name, done, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(name, "./M330.MC");
  EXPECT_EQ(mc_curve_data().mc_fname, "M330");
  int flag = 1;
  // A flag of 1 lets the save write. It comes back as 0, and the store takes over the new name
  // without its extension.
  EXPECT_EQ(save_mc_file("COPY.MC", flag), 0);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(mc_curve_data().mc_fname, "COPY");
  EXPECT_EQ(quelm::test::read_file("COPY.MC"), test::curve_fixture("M330.MC"));
  // Nothing is written while the flag is clear.
  EXPECT_EQ(save_mc_file("OTHER.MC", flag), 0);
  EXPECT_FALSE(std::filesystem::exists("OTHER.MC"));
  // The earlier load replaced name by the path it had opened, so it is set anew. done still holds
  // 1 here, which shows that a failed load resets it.
  name = "NONE.MC";
  load_mc_file(name, done, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(done, 0);
}

}  // namespace
}  // namespace quelm::model
