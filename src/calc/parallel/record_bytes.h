// The bytes of a record that a worker process hands to the process that forked it: values and
// arrays in the layout of memory (both processes are the same program), read back in the order
// they were written. A reader that runs past the end reads zeros and says so in `ok()`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace quelm::calc {

class ByteWriter {
 public:
  ByteWriter() = default;
  // Writes into `room` from its start, keeping what it holds of memory (a writer of one record
  // after another grows its room once).
  explicit ByteWriter(std::vector<std::byte>&& room) : bytes_(std::move(room)) { bytes_.clear(); }

  template <class T>
  ByteWriter& put(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    return raw(&v, sizeof v);
  }
  template <class T>
  ByteWriter& put_span(std::span<const T> v) {
    static_assert(std::is_trivially_copyable_v<T>);
    put<std::uint64_t>(v.size());
    return raw(v.data(), v.size_bytes());
  }
  template <class T>
  ByteWriter& put_vector(const std::vector<T>& v) {
    return put_span(std::span<const T>(v));
  }
  ByteWriter& put_text(std::string_view v) { return put_span(std::span<const char>(v)); }
  ByteWriter& raw(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::byte*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
    return *this;
  }
  std::vector<std::byte>& bytes() { return bytes_; }

 private:
  std::vector<std::byte> bytes_;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::byte> bytes) : bytes_(bytes) {}

  template <class T>
  T get() {
    static_assert(std::is_trivially_copyable_v<T>);
    T v{};
    raw(&v, sizeof v);
    return v;
  }
  template <class T>
  void get_vector(std::vector<T>& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto n = get<std::uint64_t>();
    if (!ok_ || n > remaining() / (sizeof(T) > 0 ? sizeof(T) : 1)) {
      ok_ = false;
      v.clear();
      return;
    }
    v.resize(static_cast<std::size_t>(n));
    raw(v.data(), v.size() * sizeof(T));
  }
  std::string get_text() {
    std::vector<char> c;
    get_vector(c);
    return std::string(c.begin(), c.end());
  }
  // The next n bytes in place (empty and not ok when fewer are left).
  std::span<const std::byte> take(std::size_t n) {
    if (!ok_ || n > remaining()) {
      ok_ = false;
      return {};
    }
    const std::span<const std::byte> s = bytes_.subspan(pos_, n);
    pos_ += n;
    return s;
  }
  void raw(void* p, std::size_t n) {
    const std::span<const std::byte> s = take(n);
    if (s.empty()) {
      if (n > 0) std::memset(p, 0, n);
      return;
    }
    std::memcpy(p, s.data(), n);
  }
  std::size_t remaining() const { return bytes_.size() - pos_; }
  bool ok() const { return ok_; }

 private:
  std::span<const std::byte> bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace quelm::calc
