// The listing of the SM-winding inductances: its header against the gfortran reference, the
// number of harmonics of even and odd slot numbers, constant inductances of rotor windings,
// no SM windings, and a name the file system cannot take.
#include "calc/eval/smx_fft_listing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "calc/eval/smx_matrix.h"
#include "io/files/model_file_state.h"
#include "model/windings/winding_branches.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace smx_fft_listing_test {
namespace {

// Runs fft_matrix against a scratch directory and checks the text file it leaves there and the
// messages it sends. The fixture fills the global sub-winding table and matrix; each test then
// defines its SM windings with branch(), calls fft_matrix and reads motor.FFT back through
// listing(). The line counts in the tests follow from a fixed header and one block for each pair
// of windings, so two windings give the three blocks (1, 1), (1, 2) and (2, 2).
class Messages : public MessageSink {
 public:
  void write_mess(std::string_view text) override { messages.emplace_back(text); }
  // Text placed on the screen is dropped, so that messages.back() in the tests is the last plain
  // message.
  void write_mess_at(int, int, int, std::string_view) override {}
  std::vector<std::string> messages;
};

class SmxFftListing : public ::testing::Test {
 protected:
  void SetUp() override {
    // The listing goes to "./", so the scratch directory has to be entered before fft_matrix runs.
    dir.enter();
    auto sink = std::make_unique<Messages>();
    // The raw pointer is taken before the move; the program state owns the sink afterwards.
    messages = sink.get();
    state().base.messages = std::move(sink);
    state().io.model_file->model_name = "motor";
    for (int i = 0; i < 5; ++i) {
      SmxSubWinding s;
      s.key = i + 1;
      s.kind = 5;
      s.name = "      ";
      smx().table.push_back(s);
    }
    // Only entries with i <= j are set, for example M(1, 2) = 0.005 and M(5, 5) = 0.015.
    for (int i = 1; i <= 5; ++i)
      for (int j = i; j <= 5; ++j) smx().at(i, j) = 0.001f * static_cast<float>(i + 2 * j);
  }
  std::vector<std::string> listing() const {
    std::istringstream in(quelm::test::read_file(dir.file("motor.FFT")));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The second number of each pair is the sense of the sub-winding, +1 or -1, and enters the
  // inductance as a sign.
  static void branch(int key, const char* name, float turns, std::vector<std::pair<int, int>> subs) {
    model::writ_wn(key, key + 1, name, turns);
    for (const auto& [n, d] : subs) model::add_sw_to_wn(key, n, d);
  }
  quelm::test::ScratchDir dir;
  Messages* messages = nullptr;
};

constexpr std::size_t kHeaderLines = 21;  // with two SM windings

TEST_F(SmxFftListing, TheHeaderOfTwoSmWindings) {
  branch(1, "Phase U", 10.0f, {{1, 1}, {3, -1}, {5, 1}});
  branch(2, "Field", 100.0f, {{2, 1}, {4, -1}, {5, 1}});
  fft_matrix(kFftSeries, 24, 2);
  const std::string text = quelm::test::read_file(dir.file("motor.FFT"));
  const std::string want = quelm::test::read_file(quelm::test::fixture("results/smx_header.FFT"));
  ASSERT_GE(text.size(), want.size());
  // The reference holds the header alone, so the text is cut to its length and the inductances
  // after it are not compared.
  EXPECT_EQ(quelm::test::file_difference(text.substr(0, want.size()), want), "");
}

// Per pair one line with the mean and one line per harmonic; the harmonics are S div 2.
TEST_F(SmxFftListing, EvenAndOddSlotNumbersGiveTheSameHarmonics) {
  branch(1, "A", 1.0f, {{1, 1}});
  branch(2, "B", 1.0f, {{2, 1}});
  for (int slots : {24, 25}) {
    fft_matrix(kFftSeries, slots, 1);
    const std::vector<std::string> lines = listing();
    // 24 div 2 and 25 div 2 are both 12, so either listing has 21 + 3 x 13 = 60 lines. Only counts
    // and labels are checked, because the fixture sets no matrix entries beyond sub-winding 5.
    EXPECT_EQ(lines.size(), kHeaderLines + 3 * (1 + 12)) << slots;
    EXPECT_EQ(lines[7], " Number of harmonics                  =    12") << slots;
    // The block of pair (1, 1) takes 13 lines after the header, so the next line opens pair (1,
    // 2).
    EXPECT_EQ(lines[kHeaderLines + 13].substr(0, 10), "    1    2") << slots;
  }
  fft_matrix(kFftValues, 24, 1);
  EXPECT_EQ(listing().size(), kHeaderLines + 3 * (1 + 6)) << "24 values, four to a line";
}

TEST_F(SmxFftListing, RotorWindingsAloneHaveNoHarmonics) {
  branch(1, "Field", 2.0f, {{5, 1}});
  branch(2, "Damper", 3.0f, {{5, -1}});
  // Two slots in two layers use the numbers 1 to 4 for the stator, which leaves 5 to the rotor. 2
  // div 2 gives one harmonic, hence two lines per pair.
  fft_matrix(kFftSeries, 2, 2);
  const std::vector<std::string> lines = listing();
  ASSERT_EQ(lines.size(), kHeaderLines + 3 * 2);
  // Pair (1, 2): L = 2 x 3 x (-1) x M(5, 5) at every position.
  std::istringstream mean(lines[kHeaderLines + 2]);
  int i = 0, j = 0;
  float value = 0.0f;
  mean >> i >> j >> value;
  EXPECT_EQ(i, 1);
  EXPECT_EQ(j, 2);
  // With M(5, 5) = 0.015 the mean is -0.09; the sign comes from the reversed sense of "Damper".
  EXPECT_NEAR(value, -6.0f * smx().at(5, 5), 1e-6f);
  std::istringstream harmonic(lines[kHeaderLines + 3]);
  int k = 0;
  // Starts away from zero, so a failed read cannot pass for a vanishing harmonic by keeping the
  // initial value.
  float amplitude = 1.0f;
  harmonic >> k >> amplitude;
  EXPECT_EQ(k, 1);
  EXPECT_NEAR(amplitude, 0.0f, 1e-7f);
}

TEST_F(SmxFftListing, WithoutSmWindingsOnlyTheHeader) {
  fft_matrix(kFftValues, 12, 1);
  const std::vector<std::string> lines = listing();
  // The file is still written, but the header is shorter by the two lines that two windings add.
  EXPECT_EQ(lines.size(), kHeaderLines - 2);
  EXPECT_EQ(lines.back(), "    0    6");
  ASSERT_FALSE(messages->messages.empty());
  EXPECT_EQ(messages->messages.back(), " Windings are not defined !!");
}

TEST_F(SmxFftListing, ANameTheFileSystemCannotTakeIsReported) {
  state().io.model_file->model_name = "mo*tor";
  fft_matrix(kFftValues, 12, 1);
  ASSERT_FALSE(messages->messages.empty());
  EXPECT_EQ(messages->messages.back(), "File name ./mo*tor.FFT invalid !");
  // Nothing else writes to the scratch directory, so an empty one proves that no partial file was
  // left.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The user is shown the directory and the model name of the listing before it is written, a
// name the file system cannot take included.
TEST_F(SmxFftListing, TheListingShowsWhereItGoesBeforeItIsWritten) {
  branch(1, "A", 1.0f, {{1, 1}});
  struct Case {
    const char* model;
    bool written;
  };
  for (const Case& c : {Case{"motor", true}, Case{"mo*tor", false}}) {
    SCOPED_TRACE(c.model);
    state().io.model_file->model_name = c.model;
    std::vector<std::string> shown;
    // Starts as true, so the check below also fails if the callback is never called.
    bool existed = true;
    fft_matrix(kFftValues, 12, 1, [&](std::string_view directory, std::string_view name) {
      // The views are copied into strings, because they need not outlive the callback.
      shown = {std::string(directory), std::string(name)};
      existed = std::filesystem::exists(dir.file(std::string(c.model) + ".FFT"));
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"./", c.model}));
    EXPECT_FALSE(existed);
    EXPECT_EQ(std::filesystem::exists(dir.file(std::string(c.model) + ".FFT")), c.written);
  }
}

}  // namespace
}  // namespace smx_fft_listing_test
}  // namespace quelm::calc
