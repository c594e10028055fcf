// The bounds of the magnet templates.
#include "model/templates/template_bounds_records.h"

namespace quelm::model {

namespace magnet_bounds {
namespace {

constexpr const TemplateBounds* kRecords[] = {nullptr};

}  // namespace
}  // namespace magnet_bounds

std::span<const TemplateBounds* const> magnet_template_bounds() {
  return std::span<const TemplateBounds* const>(magnet_bounds::kRecords).first(0);
}

}  // namespace quelm::model
