// Fixed arrays of large records that a run mostly leaves at their start value.
//
// `OnDemandArray<T, N>` holds N elements that all start as T{}; an element is made (allocated
// and value-initialised) the first time it is reached for writing, that is through a non-const
// member. Until then a const read gives the start value, from one record shared by all arrays
// of the type, which nothing changes. The macro tables and the template history hold some three
// megabytes of blank-padded texts and zeros so, of which a run fills a few planes: making them
// all at every start of the program (and of every new state of the tests) wrote every byte.
//
// Indexing, `at`, `size` and iteration are those of a std::array; copies copy the values and
// two arrays compare equal when their elements do (an element not made is equal to T{}).
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace quelm {

template <class T, std::size_t N>
class OnDemandArray {
 public:
  using value_type = T;
  using size_type = std::size_t;

  OnDemandArray() = default;
  OnDemandArray(const OnDemandArray& other) { copy_from(other); }
  OnDemandArray(OnDemandArray&&) noexcept = default;
  OnDemandArray& operator=(const OnDemandArray& other) {
    if (this != &other) copy_from(other);
    return *this;
  }
  OnDemandArray& operator=(OnDemandArray&&) noexcept = default;

  static constexpr size_type size() noexcept { return N; }

  // Element i, made if it is not yet.
  T& operator[](size_type i) {
    std::unique_ptr<T>& e = items_[i];
    if (!e) e = std::make_unique<T>();
    return *e;
  }
  const T& operator[](size_type i) const { return items_[i] ? *items_[i] : start_value(); }
  T& at(size_type i) {
    if (i >= N) throw std::out_of_range("OnDemandArray::at");
    return (*this)[i];
  }
  const T& at(size_type i) const {
    if (i >= N) throw std::out_of_range("OnDemandArray::at");
    return (*this)[i];
  }

  // Hands element i to `f`, a walk that reads or changes it (the readers and writers of the
  // files): an element not made is handed as a copy of the start value, and made only when `f`
  // changed it, so that writing leaves the elements not made as they are. With `part`, a
  // function that gives a member of an element (const or not), that member alone is handed.
  template <class Part, class F>
  void update(size_type i, Part part, F&& f) {
    if (items_.at(i)) {
      f(part(*items_[i]));
      return;
    }
    auto value = part(start_value());
    f(value);
    if (!(value == part(start_value()))) part((*this)[i]) = std::move(value);
  }
  template <class F>
  void update(size_type i, F&& f) {
    update(i, [](auto& e) -> auto& { return e; }, std::forward<F>(f));
  }

  // True when element i has been made (reached for writing, or copied from one that was).
  bool made(size_type i) const { return items_.at(i) != nullptr; }
  // All elements back to their start value, none made.
  void reset() noexcept {
    for (auto& e : items_) e.reset();
  }

  bool operator==(const OnDemandArray& other) const {
    for (size_type i = 0; i < N; ++i) {
      if (!items_[i] && !other.items_[i]) continue;
      if (!((*this)[i] == other[i])) return false;
    }
    return true;
  }

  template <class A>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = decltype(std::declval<A&>()[0]);
    using pointer = std::remove_reference_t<reference>*;

    Iterator() = default;
    Iterator(A* array, size_type i) : array_(array), i_(i) {}
    reference operator*() const { return (*array_)[i_]; }
    pointer operator->() const { return &(*array_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++i_;
      return before;
    }
    bool operator==(const Iterator& other) const { return i_ == other.i_; }

   private:
    A* array_ = nullptr;
    size_type i_ = 0;
  };
  using iterator = Iterator<OnDemandArray>;
  using const_iterator = Iterator<const OnDemandArray>;

  // Iterating without const makes every element.
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, N}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, N}; }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }

 private:
  static const T& start_value() {
    static const T value{};
    return value;
  }

  void copy_from(const OnDemandArray& other) {
    for (size_type i = 0; i < N; ++i) {
      if (other.items_[i])
        (*this)[i] = *other.items_[i];
      else
        items_[i].reset();
    }
  }

  std::array<std::unique_ptr<T>, N> items_{};
};

}  // namespace quelm
