/*
 * Bundles three qcl console functions into one QslConsoleIo value.
 */
#include "qsl/runtime/qsl_debug_console.h"

#include "qsl/qcl/qcl_console.h"
#include "qsl/qcl/qcl_line_editor.h"
#include "qsl/qcl/qcl_loop.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

QslConsoleIo qsl_default_console_io() {
  // Filled by position: the order here must follow QslConsoleIo's.
  return {qcl_console_read_line, qcl_print_text, qcl_run};
}

}  // namespace quelm::qsl
