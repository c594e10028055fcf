// The result pages of the turbogenerator runs: a page of at most 18 rows (label and value)
// composed from the record, shown in the results area of SM_AUSW (pages 0 to 5) or SM_BERE2
// (pages 20 to 28) and copied into the protocol (not the empty pages 0 and 20).
#pragma once

#include <array>
#include <string>

namespace quelm::ui {

inline constexpr int kSmPageRows = 18;

// Row kinds of the SM_BERE2 pages.
inline constexpr int kSmRowEmpty = 0;
inline constexpr int kSmRowValue = 1;
inline constexpr int kSmRowHeading = 4;

struct SmResultPage {
  std::array<std::string, kSmPageRows> labels;
  std::array<float, kSmPageRows> values{};
  std::array<int, kSmPageRows> kinds{};
  int count = 0;
};

// The page of `page` as the record gives it (an unknown page is empty).
SmResultPage sm_compose_page(int page);
// `sm_result_page`: composed, shown and copied into the protocol.
void sm_result_page(int page);

}  // namespace quelm::ui
