#include "store/modelfile/protocol_file.h"

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/magstat/calc_timer.h"
#include "io/files/file_units.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "io/units/lun_pool.h"
#include "platform/mq_front.h"

namespace quelm::store {

namespace {

// An integer in two columns, right-aligned; asterisks when it does not fit.
std::string i2(int v) {
  std::string s = std::to_string(v);
  if (s.size() > 2) return "**";
  return std::string(2 - s.size(), ' ') + s;
}

// Connects the protocol file to the unit, positioned at its end (created when it is missing).
bool reopen(int unit, const std::string& file) {
  io::UnitTable& units = *state().io.units;
  io::OpenSpec spec{.file = file,
                .status = io::FileStatus::Unknown,
                .access = io::FileAccess::Append,
                .form = io::FileForm::Formatted};
  if (units.open(unit, spec) == io::kIostatOk) return true;
  write_mess(units.message());
  return false;
}

}  // namespace

std::string protocol_line(std::string_view text, int hour, int minute, int second) {
  return blank_pad(text, 80) + "  " + i2(hour) + ":" + i2(minute) + "." + i2(second);
}

void write_protocol(std::int32_t& unit, std::string_view name, std::string_view text) {
  platform::mq_publish_progress("progress", text);
  std::string file(trimmed(name.substr(0, kMaxFileName)));

  std::int32_t timer = 0, hour = 0, minute = 0, second = 0;
  calc::time_calc_sec(timer, hour, minute, second);
  const std::string line = protocol_line(text, hour, minute, second);

  if (trim_len(file) < 3) return;

  io::UnitTable& units = *state().io.units;
  if (unit <= 0) {
    // Closed since the last line; with no unit at all a unit is taken from the pool, and it
    // stays reserved for the file like the one the model start assigns.
    if (unit == 0) {
      io::mskget_lun(unit);
    } else {
      unit = -unit;
    }
    if (!reopen(unit, file)) {
      unit = -unit;
      return;
    }
  }
  if (units.write_lines(unit, {line}) != io::kIostatOk) write_mess(units.message());
  units.close(unit, io::CloseStatus::Keep);
  unit = -unit;
}

}  // namespace quelm::store
