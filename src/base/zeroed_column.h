// Columns of the fixed-capacity tables that start all zero.
//
// `zeroed_column<T>(n)` is a column of n elements, size and capacity n, all zero, in a block
// of its own whose pages are not touched until the program reads or writes them: a large
// block is mapped fresh from the system (which gives zero pages), a small one comes from
// calloc. A program state holds some fifty megabytes of such columns, and a copy of the model
// database another twenty, of which a model uses a small part: filling them all took most of
// the start of the program and of every copy of the model.
//
// A large block ends at a page boundary with an inaccessible page after it, so that a write
// past the end of a table stops the program at once; in the builds with the address sanitizer
// the bytes between the end of the column and that page (the rounding of the size), and those
// between the start of the mapping and the column, are reported as well.
//
// The column is a std::vector with an allocator of its own. An element that the vector
// value-initialises is left as the block holds it (zero bytes): a column therefore never
// value-initialises into storage it has used before, and `resize` without a value, `emplace`
// and `emplace_back` are not offered. Every other member of the vector works as
// it does for any vector.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace quelm {

// True when a value-initialised T is all zero bytes (so that a block of zeros is the same
// column): integers, reals, characters and the plain records and arrays of them whose members
// all start at 0. Decided by the compiler, from the value itself.
template <class T>
constexpr bool starts_as_zero_bytes() {
  if constexpr (!std::is_trivially_copyable_v<T> || !std::is_default_constructible_v<T>) {
    return false;
  } else {
    const auto bytes = std::bit_cast<std::array<unsigned char, sizeof(T)>>(T{});
    for (unsigned char b : bytes)
      if (b != 0) return false;
    return true;
  }
}

// Blocks of `bytes` zero bytes, aligned for any column element (alignof(std::max_align_t));
// `free_zeroed_block` takes the block back with the size it was asked for. Throws
// std::bad_alloc when the system has no room.
void* zeroed_block(std::size_t bytes);
void free_zeroed_block(void* p, std::size_t bytes) noexcept;
// Copies `bytes` bytes from `from` into `to`, a block of zeros: the stretches of zeros that
// `from` holds are not written (their pages stay untouched).
void copy_into_zeros(void* to, const void* from, std::size_t bytes) noexcept;
// Copies `bytes` bytes from `from` over `to`: the stretches of zeros that both hold are not
// written.
void copy_over(void* to, const void* from, std::size_t bytes) noexcept;
// Sets `bytes` bytes at `p`, inside a block of `zeroed_block`, to zero: only the stretches that
// hold anything else are written, and the pages of a mapped block that nothing has touched are
// not read.
void clear_bytes(void* p, std::size_t bytes) noexcept;

template <class T>
struct ZeroedAllocator {
  static_assert(starts_as_zero_bytes<T>(), "a column of this type does not start as zero bytes");
  static_assert(alignof(T) <= alignof(std::max_align_t));
  using value_type = T;
  using is_always_equal = std::true_type;

  ZeroedAllocator() = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(zeroed_block(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { free_zeroed_block(p, n * sizeof(T)); }

  // Value-initialisation: the element holds zero bytes already (see above).
  template <class U>
  void construct(U*) noexcept {}
  template <class U, class A, class... More>
  void construct(U* p, A&& a, More&&... more) {
    std::construct_at(p, std::forward<A>(a), std::forward<More>(more)...);
  }

  template <class U>
  bool operator==(const ZeroedAllocator<U>&) const noexcept {
    return true;
  }
};

template <class T>
class ZeroedColumn : public std::vector<T, ZeroedAllocator<T>> {
  using Base = std::vector<T, ZeroedAllocator<T>>;

 public:
  using Base::Base;
  ZeroedColumn() = default;
  // n zero elements. The block holds them already: with the standard library of GCC the
  // column takes it without a step through its elements (which the undefined-behaviour checks
  // of the sanitized build would keep), and drops it so as well (the elements are trivially
  // destructible).
  explicit ZeroedColumn(std::size_t n) {
#if defined(__GLIBCXX__)
    if (n > 0) {
      T* p = this->_M_get_Tp_allocator().allocate(n);
      this->_M_impl._M_start = p;
      this->_M_impl._M_finish = p + n;
      this->_M_impl._M_end_of_storage = p + n;
    }
#else
    Base::resize(n);
#endif
  }
  ~ZeroedColumn() {
#if defined(__GLIBCXX__)
    this->_M_impl._M_finish = this->_M_impl._M_start;
#endif
  }
  ZeroedColumn(const ZeroedColumn& other) : ZeroedColumn(other.size()) {
    copy_into_zeros(this->data(), other.data(), other.size() * sizeof(T));
  }
  ZeroedColumn(ZeroedColumn&&) noexcept = default;
  ZeroedColumn& operator=(const ZeroedColumn& other) {
    if (this == &other) return *this;
    if (other.size() != this->size()) {
      Base::operator=(other);
    } else {
      copy_over(this->data(), other.data(), other.size() * sizeof(T));
    }
    return *this;
  }
  ZeroedColumn& operator=(ZeroedColumn&&) noexcept = default;
  // `column = {}` would leave an empty column, not a column of zeros: clear with fill_column.
  ZeroedColumn& operator=(std::initializer_list<T>) = delete;

  // Growing with value-initialised elements would leave what the storage held before.
  void resize(std::size_t) = delete;
  void resize(std::size_t n, const T& value) { Base::resize(n, value); }
  template <class... A>
  void emplace_back(A&&...) = delete;
  template <class... A>
  void emplace(A&&...) = delete;
};

template <class T>
ZeroedColumn<T> zeroed_column(std::size_t n) {
  return ZeroedColumn<T>(n);
}

// Sets the first n elements of a column (all of a shorter one) to `value`. Zeros are written
// only into the stretches that hold anything else, so that clearing a column leaves the pages
// that nothing wrote untouched.
template <class T>
void fill_column(ZeroedColumn<T>& c, const T& value,
                 std::size_t n = static_cast<std::size_t>(-1)) {
  n = n < c.size() ? n : c.size();
  if (std::bit_cast<std::array<unsigned char, sizeof(T)>>(value) ==
      std::array<unsigned char, sizeof(T)>{}) {
    clear_bytes(c.data(), n * sizeof(T));
  } else {
    std::fill_n(c.begin(), n, value);
  }
}

}  // namespace quelm

// The columns of the tables, made once in the library (zeroed_column.cpp), so that a file
// compiled without optimisation (the tests) does not step through their elements.
extern template class std::vector<float, quelm::ZeroedAllocator<float>>;
extern template class std::vector<std::int32_t, quelm::ZeroedAllocator<std::int32_t>>;
extern template class std::vector<std::int16_t, quelm::ZeroedAllocator<std::int16_t>>;
extern template class quelm::ZeroedColumn<float>;
extern template class quelm::ZeroedColumn<std::int32_t>;
extern template class quelm::ZeroedColumn<std::int16_t>;
