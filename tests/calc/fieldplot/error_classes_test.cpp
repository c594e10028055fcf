// The class statistics of the local-error display: 50 classes over the range, normalised by
// twice the number of elements, the largest value in the last class, a missing normaliser.
#include "calc/fieldplot/error_classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/program_state.h"
#include "calc/fieldplot/field_plot_fixture.h"

namespace quelm::calc::error_classes_test {
namespace {

using ErrorClasses = test::FieldPlotTest;

TEST_F(ErrorClasses, TwoHundredErrorsSpreadOverTheRangeGiveOneHundredthPerClass) {
  std::vector<float> errors;
  for (int k = 1; k <= 200; ++k) errors.push_back((static_cast<float>(k) - 0.5f) / 200.0f);
  std::array<float, kErrorClasses + 1> xs{}, ys{};
  plot_class_histogram(errors, "LOCAL ERROR", "Rel. No. of Elements", "Ht Distribution",
                       {0.0f, 1.0f, 0.0f, 200.0f}, {1.0f, 400.0f}, 1, xs, ys);
  for (int k = 0; k <= kErrorClasses; ++k) EXPECT_NEAR(ys[static_cast<std::size_t>(k)], 0.01f, 1e-6f) << k;
  EXPECT_FLOAT_EQ(xs[1], 0.02f);
  EXPECT_FLOAT_EQ(xs[kErrorClasses], 1.0f);
  EXPECT_TRUE(messages.empty());
}

TEST(ErrorClassCounts, LimitsOfTheClasses) {
  // The largest value in class 50; a value at the lower bound and one above the upper bound in
  // none; all values of one class reach half of the count.
  const std::array<float, kErrorClasses> c = error_class_counts(std::vector<float>{0.0f, 1.0f, 1.5f, 0.02f}, 0.0f, 1.0f);
  EXPECT_EQ(c[kErrorClasses - 1], 1.0f);
  EXPECT_EQ(c[0], 1.0f);  // 0.02 is the top of class 1
  float total = 0.0f;
  for (float n : c) total += n;
  EXPECT_EQ(total, 2.0f);
}

// Keeps the texts of the message row too.
class RowLog : public grf::test::MessageLog {
 public:
  using MessageLog::MessageLog;
  void write_mess_row(std::string_view text) override { write_mess(text); }
};

TEST_F(ErrorClasses, AMissingNormaliserIsReportedAndCountsAsOne) {
  state().base.messages = std::make_unique<RowLog>(messages);
  std::array<float, kErrorClasses + 1> xs{}, ys{};
  plot_class_histogram(std::vector<float>{0.5f}, "LOCAL ERROR", "Rel. No.", "T", {0.0f, 1.0f, 0.0f, 0.0f},
                       {1.0f, 0.0f}, 1, xs, ys);
  EXPECT_NE(std::find(messages.begin(), messages.end(), "CLASSES ARE NOT NORMED."), messages.end());
  EXPECT_FLOAT_EQ(*std::max_element(ys.begin(), ys.end()), 1.0f);
}

}  // namespace
}  // namespace quelm::calc::error_classes_test
