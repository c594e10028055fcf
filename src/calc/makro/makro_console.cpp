// The console trace of the design macros.
#include "calc/makro/makro_console.h"

#include <cstdio>
#include <string>

#include "base/messages.h"

namespace quelm::calc {

void makro_trace(std::span<const io::OutValue> items) {
  const io::WriteResult r = io::list_write(items);
  for (const std::string& rec : r.records) {
    // An unattended run writes to the protocol too, not only a running script; only records for
    // standard output get their line end here.
    if (script_running() || unattended_run())
      write_protocol_line(rec);
    else
      std::fputs((rec + "\n").c_str(), stdout);
  }
  std::fflush(stdout);
}

}  // namespace quelm::calc
