/*
 * Hands out the stored records in order, one for each call; past the last one it returns
 * kIostatEnd and leaves `line` unchanged.
 */
#include "io/format_engine.h"
#include "io/iostat.h"

namespace quelm::io {

int StringSource::next_record(std::string& line) {
  if (next_ >= records_.size()) return kIostatEnd;
  line = records_[next_++];
  return kIostatOk;
}

ReadResult format_read(const Format& format, RecordSource& source, std::span<const InRef> items) {
  return {kIostatError, "not yet"};
}
ReadResult list_read(RecordSource& source, std::span<const InRef> items) { return {kIostatError, "not yet"}; }

}  // namespace quelm::io
