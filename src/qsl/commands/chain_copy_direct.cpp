#include "qsl/commands/chain_copy_direct.h"

#include <string>
#include <string_view>

#include "model/windings/winding_data.h"
#include "qsl/runtime/qsl_output.h"

namespace quelm::qsl {

namespace {

int not_available(std::string_view name) {
  qsl_print(std::string(name) + " is not available in this version\n");
  return 1;
}

}  // namespace

int rotate_copy_nodechains_direct(TPoint, TPoint, TPoint, TPoint, int) {
  return not_available("rotate_copy_nodechains");
}

int mirror_nodechains_direct(TPoint, TPoint) { return not_available("mirror_nodechains"); }

int translate_copy_nodechains_direct(TPoint, TPoint, TPoint, TPoint, int) {
  return not_available("translate_copy_nodechains");
}

int del_all_coils_direct() {
  model::lua_del_all_coils();
  return 0;
}

}  // namespace quelm::qsl
