/*
 * Records the messages of a worker process instead of showing them, and carries them between
 * processes as bytes. Between start and stop each write call becomes one entry tagged with its
 * kind; write_messages serialises the list, read_messages rebuilds it and say_messages repeats
 * each entry through the matching call. Questions are not recorded but raise a flag that stays up
 * until the next start.
 */
#include "calc/parallel/captured_messages.h"

#include <cstdint>
#include <utility>

namespace quelm::calc {

CapturedMessages::CapturedMessages(bool unattended, bool script, std::string script_file)
    : unattended_(unattended), script_(script), script_file_(std::move(script_file)) {}

void CapturedMessages::start() {
  kept_.clear();
  asked_ = false;
  keeping_ = true;
}

void CapturedMessages::keep(CapturedMessage m) {
  if (keeping_) kept_.push_back(std::move(m));
}

void CapturedMessages::write_mess(std::string_view text) {
  keep({CapturedMessage::Kind::Mess, 0, 0, 0, std::string(text)});
}

void CapturedMessages::write_mess_local(std::string_view text) {
  keep({CapturedMessage::Kind::Local, 0, 0, 0, std::string(text)});
}

void CapturedMessages::write_mess_at(int row, int column, int attribute, std::string_view text) {
  keep({CapturedMessage::Kind::At, row, column, attribute, std::string(text)});
}

void CapturedMessages::write_mess_row(std::string_view text) {
  keep({CapturedMessage::Kind::Row, 0, 0, 0, std::string(text)});
}

void CapturedMessages::write_protocol_line(std::string_view text) {
  keep({CapturedMessage::Kind::Protocol, 0, 0, 0, std::string(text)});
}

// The answer stays as the caller set it, and the flag goes up even while nothing is being kept.
void CapturedMessages::choice_dialog(std::string_view, int, int&) { asked_ = true; }

void CapturedMessages::ask_output_file(std::string&, std::string_view, int& status) {
  asked_ = true;
  status = 1;
}

void CapturedMessages::ask_text_line(std::string&) { asked_ = true; }

void write_messages(ByteWriter& w, const std::vector<CapturedMessage>& messages) {
  w.put<std::uint64_t>(messages.size());
  for (const CapturedMessage& m : messages) {
    // read_messages takes the fields in exactly this order and with these types, so both must
    // change together.
    w.put(static_cast<int>(m.kind)).put(m.row).put(m.column).put(m.attribute);
    w.put_text(m.text);
  }
}

bool read_messages(ByteReader& r, std::vector<CapturedMessage>& messages) {
  const auto n = r.get<std::uint64_t>();
  messages.clear();
  // Testing the reader in each round stops a count that is larger than the data behind it.
  for (std::uint64_t i = 0; i < n && r.ok(); ++i) {
    CapturedMessage m;
    const int kind = r.get<int>();
    // Protocol must stay the last kind, since it is the upper bound here: 4 passes, 5 is rejected
    // before the cast.
    if (kind < 0 || kind > static_cast<int>(CapturedMessage::Kind::Protocol)) return false;
    m.kind = static_cast<CapturedMessage::Kind>(kind);
    m.row = r.get<int>();
    m.column = r.get<int>();
    m.attribute = r.get<int>();
    m.text = r.get_text();
    messages.push_back(std::move(m));
  }
  // On false the list may hold entries read only in part, so it is usable only after true.
  return r.ok();
}

void say_messages(const std::vector<CapturedMessage>& messages) {
  for (const CapturedMessage& m : messages) {
    switch (m.kind) {
      case CapturedMessage::Kind::Mess: quelm::write_mess(m.text); break;
      case CapturedMessage::Kind::Local: quelm::write_mess_local(m.text); break;
      case CapturedMessage::Kind::At:
        quelm::write_mess_at(m.row, m.column, m.attribute, m.text);
        break;
      case CapturedMessage::Kind::Row: quelm::write_mess_row(m.text); break;
      case CapturedMessage::Kind::Protocol: quelm::write_protocol_line(m.text); break;
    }
  }
}

}  // namespace quelm::calc
