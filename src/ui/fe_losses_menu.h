// The loss evaluation of the post-processing menu (masks MFFELOAC, MFFELOAR after a
// multi-position run): the loss data of set 1 edited in the mask, regions picked with the
// pointer, a polygon or the whole model, and per region the iron, conductor and magnet losses
// shown and written to the open result file.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quelm::ui {

// `fe_losses`: `npoly` points of `xpoly`, `ypoly` are the polygon kept by the caller between
// calls; `unit` the open result file; `area_type` 1 .. 4 (shown in `areaty`); `elements` the
// elements of the last region evaluated.
void fe_losses(int& npoly, std::span<float> xpoly, std::span<float> ypoly, int unit, int& area_type,
               std::vector<std::int32_t>& elements);

}  // namespace quelm::ui
