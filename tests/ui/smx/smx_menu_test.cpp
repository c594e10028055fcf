// The menu of the SM winding-matrix analysis on a fake terminal: the order of its steps, a new
// file written at once, an existing file left as it was, the working file's name taken from
// the file, and a run without a screen.
#include "ui/smx/smx_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "base/program_state.h"
#include "calc/eval/smx_buffer_file.h"
#include "calc/eval/smx_matrix.h"
#include "io/files/file_units.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"
#include "model/windings/ring_model.h"

namespace quelm::ui {
namespace smx_menu_test {
namespace {

namespace fs = std::filesystem;

const std::string kDown = "\x1b[B";
std::string downs(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kDown;
  return s;
}
// The file selection: a new file of the name (its title kept), or an existing one typed by its
// name into the first empty entry of the listing.
std::string new_file(const std::string& name) { return downs(1) + "\r" + name + "\r" + "\r"; }
std::string existing_file(const std::string& name) {
  return "\r" + downs(1) + "\r" + "\x05\x15" + name + "\r";
}

class SmxMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.enter();
    term = quelm::test::install_fake_terminal();
    msk::open_mask("MFBLANK", 0);
  }
  bool shown(const std::string& text) const { return term->output.find(text) != std::string::npos; }
  // A buffer file of the two sub-windings in the first two slots of a 12-slot ring (2 slots,
  // one layer), under `stored` as its own name.
  // With `nlayer` 2 the second sub-winding is the second layer of a one-slot stator.
  void matrix_file(const std::string& file, const std::string& stored, int nlayer = 1) {
    const model::test::Ring ring = model::test::ring_of(12, 12, 1);
    calc::SmxState& m = calc::smx();
    m.table.clear();
    for (int s = 0; s < 2; ++s) {
      calc::SmxSubWinding w;
      w.key = ring.slot_se[static_cast<std::size_t>(s)].front();
      w.kind = 5;
      w.name = "      ";
      m.table.push_back(w);
    }
    calc::SmxFileHead head;
    head.file_name = stored;
    head.title = "Ring";
    head.nsslot = nlayer == 1 ? 2 : 1;
    head.nlayer = nlayer;
    head.counts = nlayer == 1 ? std::array<int, 3>{2, 0, 0} : std::array<int, 3>{1, 1, 0};
    int unit = 0;
    io::file_open(dir.file(file), io::kFormText, io::kModeNew, unit);
    calc::save_smxbuf(unit, head);
    std::string kept;
    io::file_close(unit, kept, 1, io::kModeNew);
    m.table.clear();
  }

  quelm::test::ScratchDir dir;
  std::shared_ptr<quelm::test::FakeTerminalData> term;
};

TEST_F(SmxMenu, EveryStepWantsTheFileFirst) {
  term->type(downs(3) + "\r" + "x" + downs(10) + "\r");  // CALCUL, the message, QUIT
  synchro_mtx();
  EXPECT_TRUE(shown("  Select input file first !!"));
}

TEST_F(SmxMenu, ANewFileIsWrittenAtOnceOnExit) {
  // SELFIL a new file "empty", one layer kept, 12 slots, then SAVE / RETURN.
  term->type("\r" + new_file("empty") + "\r" + "12\r" + downs(9) + "\r");
  synchro_mtx();
  ASSERT_TRUE(fs::exists(dir.file("empty.SMX")));
  EXPECT_EQ(quelm::test::file_difference(quelm::test::read_file(dir.file("empty.SMX")),
                                  quelm::test::read_file(quelm::test::fixture("results/empty.SMX"))),
            "");
}

TEST_F(SmxMenu, ANewFileTakesTheTitleTypedForIt) {
  // SELFIL a new file "titled" with its title typed, one layer, 12 slots, SAVE / RETURN.
  term->type("\r" + downs(1) + "\r" + "titled\r" + "Pole test\r" + "\r" + "12\r" + downs(9) +
             "\r");
  synchro_mtx();
  const std::string file = quelm::test::read_file(dir.file("titled.SMX"));
  EXPECT_NE(file.find(" Title of file                         :Pole test "), std::string::npos)
      << file;
  EXPECT_TRUE(term->input.empty());
}

TEST_F(SmxMenu, AnExistingFileLeftUnchangedStaysAsItWas) {
  const std::string five = quelm::test::read_file(quelm::test::fixture("results/five.SMX"));
  quelm::test::write_file(dir.file("five.SMX"), five);
  // The sub-windings of five.SMX are not in this model: their message is dismissed.
  term->type("\r" + existing_file("five") + "x" + "\r" + downs(9) + "\r");
  synchro_mtx();
  EXPECT_TRUE(shown("  Check sequence of regions - some of them do not exist !!"));
  EXPECT_EQ(quelm::test::read_file(dir.file("five.SMX")), five);
  EXPECT_FALSE(fs::exists(dir.file("five.SMX~")));
}

TEST_F(SmxMenu, TheListingWantsTheMatrixOfThisSession) {
  matrix_file("mat.SMX", "mat");
  // SELFIL "mat", the title kept, FOURIE (from DEFINE), the message, QUIT (from CALCUL).
  term->type("\r" + existing_file("mat") + "\r" + downs(3) + "\r" + "x" + downs(7) + "\r");
  synchro_mtx();
  EXPECT_TRUE(shown(" Calculate inductances matrix first!!"));
  EXPECT_FALSE(shown(" Sequence of sub-windings false defined !!"));
}

TEST_F(SmxMenu, TheWorkingFileTakesOnlyTheBaseNameKeptInTheFile) {
  matrix_file("mat.SMX", "../elsewhere/evil");
  // SELFIL "mat", the title kept, CALCUL (refused by the model, but the file is modified),
  // the message, SAVE / RETURN.
  term->type("\r" + existing_file("mat") + "\r" + downs(1) + "\r" + "x" + downs(8) + "\r");
  synchro_mtx();
  EXPECT_TRUE(fs::exists(dir.file("evil.SMX")));
  EXPECT_FALSE(fs::exists(dir.path().parent_path() / "elsewhere"));
  EXPECT_TRUE(fs::exists(dir.file("mat.SMX")));
}

TEST_F(SmxMenu, OneLayerSetInTheParametersDropsTheSecondLayer) {
  matrix_file("two.SMX", "two", 2);
  // SELFIL "two" (one slot, two layers), the title kept, SM-PAR: one layer, one slot; CALCUL
  // (refused by the model, but the file is modified), its message, SAVE / RETURN.
  term->type("\r" + existing_file("two") + "\r" + "\x1b[A" + "\r" + "1\r" + "1\r" + downs(2) +
             "\r" + "x" + downs(8) + "\r");
  synchro_mtx();
  EXPECT_TRUE(term->input.empty());
  EXPECT_FALSE(shown(" The sequence of stator sub-windings not fully defined !!"));
  EXPECT_EQ(calc::smx().table.size(), 1u);
  int unit = 0;
  io::file_open(dir.file("two.SMX"), io::kFormText, io::kModeOld, unit);
  ASSERT_GE(unit, 0);
  calc::SmxFileHead head;
  std::string message;
  EXPECT_EQ(calc::rest_smxbuf(unit, head, message), 0) << message;
  std::string kept;
  io::file_close(unit, kept, 1, io::kModeOld);
  EXPECT_EQ(head.nlayer, 1);
  EXPECT_EQ(head.nsslot, 1);
  EXPECT_EQ(head.counts, (std::array<int, 3>{1, 0, 0}));
}

TEST_F(SmxMenu, WithoutAScreenTheMenuReturnsAtOnce) {
  msk::msk_set_mode(msk::kRunBatch);
  term->output.clear();
  synchro_mtx();
  EXPECT_EQ(term->output, "");
}

}  // namespace
}  // namespace smx_menu_test
}  // namespace quelm::ui
