// The spectrum file: its bytes against a file written by gfortran with the same layout, read
// back by Octave, and the cases that write nothing.
#include "model/diagram/spectrum_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "support/test_support.h"

namespace quelm::model {
namespace spectrum_file_test {
namespace {

// The output-file dialog: keeps what it was proposed and cancels when told to.
class FileDialog : public MessageSink {
 public:
  FileDialog(std::vector<std::string>& proposed, bool cancel) : proposed_(proposed), cancel_(cancel) {}
  void ask_output_file(std::string& path, std::string_view extension, int& status) override {
    // Path and extension are joined by one blank, so the entry "FFT.FFT FFT" stands for the
    // proposed path FFT.FFT and the extension FFT.
    proposed_.push_back(path + " " + std::string(extension));
    status = cancel_ ? 1 : 0;
  }

 private:
  // Refers to the fixture's vector, so the proposals stay readable after a test has put another
  // dialog in place.
  std::vector<std::string>& proposed_;
  bool cancel_;
};

class SpectrumFile : public ::testing::Test {
 protected:
  void SetUp() override { dir.enter(); }
  void dialog(bool cancel) { state().base.messages = std::make_unique<FileDialog>(proposed, cancel); }
  quelm::test::ScratchDir dir;
  std::vector<std::string> proposed;
  // Seven values for a highest order of 5: orders 0 to 5 take the first six, and the 9.0 at the
  // end must not reach the file.
  const std::vector<float> amplitudes = {0.0f, 1.0f, 0.1f, 0.0512f, 1.5e-4f, 12345.6f, 9.0f};
};

TEST_F(SpectrumFile, SixOrdersAsTheReferenceWritesThem) {
  dialog(false);
  write_fourr(amplitudes, 5, " Absolute B     [T]");
  EXPECT_EQ(proposed, (std::vector<std::string>{"FFT.FFT FFT"}));
  const std::string got = quelm::test::read_file("FFT.FFT");
  const std::string want = quelm::test::read_file(quelm::test::fixture("spectrum/spectrum_c5.FFT"));
  EXPECT_EQ(quelm::test::file_difference(got, want), "");
}

TEST_F(SpectrumFile, OctaveReadsTheOrdersAndAmplitudes) {
  if (std::system("command -v octave-cli >/dev/null 2>&1") != 0) GTEST_SKIP() << "no octave-cli";
  dialog(false);
  write_fourr(amplitudes, 5, " Absolute B     [T]");
  // Skips six heading lines, then reads pairs of order and amplitude. The matrix is transposed
  // twice because fscanf fills it, and fprintf consumes it, column by column. The script keeps to
  // single quotes, as the shell command wraps it in double quotes.
  const std::string script =
      "fid = fopen('FFT.FFT'); for i = 1:6, fgetl(fid); end; "
      "d = fscanf(fid, '%d %f', [2 Inf])'; fclose(fid); "
      "out = fopen('read.txt', 'w'); fprintf(out, '%d %.6g\\n', d'); fclose(out);";
  ASSERT_EQ(std::system(("octave-cli --quiet --no-window-system --eval \"" + script +
                         "\" >/dev/null 2>&1")
                            .c_str()),
            0);
  // The file holds three significant digits, so 12345.6 comes back as 12300 while 0.0512 survives
  // unchanged.
  EXPECT_EQ(quelm::test::read_file("read.txt"),
            "0 0\n1 1\n2 0.1\n3 0.0512\n4 0.00015\n5 12300\n");
}

TEST_F(SpectrumFile, NothingForNoOrdersOrACancelledDialog) {
  dialog(false);
  write_fourr(amplitudes, 0, "t");
  write_fourr(amplitudes, -3, "t");
  EXPECT_TRUE(proposed.empty());
  dialog(true);
  write_fourr(amplitudes, 5, "t");
  // Both dialogs append to the same vector, so a size of 1 shows that only the cancelled call
  // asked.
  EXPECT_EQ(proposed.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(SpectrumFile, OrdersBeyondTheTableAreNotWritten) {
  dialog(false);
  // Two amplitudes cover orders 0 and 1 only, so the request for 900 has to stop at the end of the
  // table.
  write_fourr(std::vector<float>{0.5f, 0.25f}, 900, std::string(60, 'x'));
  const std::string got = quelm::test::read_file("FFT.FFT");
  EXPECT_NE(got.find("Order  " + std::string(40, 'x') + "\n"), std::string::npos);  // cut to 40
  EXPECT_NE(got.find("  1        0.250    \n"), std::string::npos);
  EXPECT_EQ(got.find("  2 "), std::string::npos);
}

}  // namespace
}  // namespace spectrum_file_test
}  // namespace quelm::model
