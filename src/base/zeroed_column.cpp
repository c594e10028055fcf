#include "base/zeroed_column.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace quelm {

namespace {

// Blocks from here on are mapped from the system (the size from which the C library maps
// its large blocks as well).
constexpr std::size_t kMappedFrom = std::size_t{1} << 17;
constexpr std::size_t kAlign = alignof(std::max_align_t);

std::size_t page_bytes() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

// The layout of a mapped block of `bytes`: the column's bytes rounded to the alignment, the
// pages that hold them, and the offset of the column from the start of the mapping (the
// column ends at the last of its pages; the guard page follows).
struct MappedLayout {
  std::size_t rounded, span, offset, page;
};

MappedLayout layout_of(std::size_t bytes) {
  MappedLayout l;
  l.page = page_bytes();
  l.rounded = (bytes + kAlign - 1) / kAlign * kAlign;
  l.span = (l.rounded + l.page - 1) / l.page * l.page;
  l.offset = l.span - l.rounded;
  return l;
}

// Stretches of this many bytes are copied, or left, whole.
constexpr std::size_t kStretch = 4096;
alignas(64) constexpr unsigned char kZeroStretch[kStretch] = {};

}  // namespace

void copy_into_zeros(void* to, const void* from, std::size_t bytes) noexcept {
  auto* t = static_cast<unsigned char*>(to);
  const auto* f = static_cast<const unsigned char*>(from);
  for (std::size_t at = 0; at < bytes; at += kStretch) {
    const std::size_t n = std::min(kStretch, bytes - at);
    if (std::memcmp(f + at, kZeroStretch, n) != 0) std::memcpy(t + at, f + at, n);
  }
}

void copy_over(void* to, const void* from, std::size_t bytes) noexcept {
  auto* t = static_cast<unsigned char*>(to);
  const auto* f = static_cast<const unsigned char*>(from);
  for (std::size_t at = 0; at < bytes; at += kStretch) {
    const std::size_t n = std::min(kStretch, bytes - at);
    if (std::memcmp(f + at, kZeroStretch, n) == 0 && std::memcmp(t + at, kZeroStretch, n) == 0)
      continue;
    std::memmove(t + at, f + at, n);
  }
}

namespace {

// Zeros into the stretches of [b, b + bytes) that hold anything else.
void clear_stretches(unsigned char* b, std::size_t bytes) noexcept {
  for (std::size_t at = 0; at < bytes; at += kStretch) {
    const std::size_t n = std::min(kStretch, bytes - at);
    if (std::memcmp(b + at, kZeroStretch, n) != 0) std::memset(b + at, 0, n);
  }
}

}  // namespace

void clear_bytes(void* p, std::size_t bytes) noexcept {
  auto* b = static_cast<unsigned char*>(p);
  // A mapped block: of its whole pages, those the system holds no page for (never touched,
  // or swapped out) are given back, after which they read as zeros, without reading them
  // (reading a page never touched would map it, and a new model cleared every page of its
  // fifty megabytes of tables so: a third of the page faults of a short run). The pages it
  // holds, and the ends of the range inside a page, are cleared by their stretches.
  const std::size_t page = page_bytes();
  const auto first = (reinterpret_cast<std::uintptr_t>(b) + page - 1) / page * page;
  const auto end = (reinterpret_cast<std::uintptr_t>(b) + bytes) / page * page;
  if (bytes < kMappedFrom || end <= first) {
    clear_stretches(b, bytes);
    return;
  }
  const std::size_t pages = (end - first) / page;
  std::vector<unsigned char> held(pages);
  auto* const begin = reinterpret_cast<unsigned char*>(first);
  if (::mincore(begin, end - first, held.data()) != 0) {
    clear_stretches(b, bytes);
    return;
  }
  clear_stretches(b, static_cast<std::size_t>(begin - b));
  for (std::size_t k = 0; k < pages;) {
    std::size_t run = k;
    const bool in_memory = (held[k] & 1) != 0;
    while (run < pages && ((held[run] & 1) != 0) == in_memory) ++run;
    unsigned char* from = begin + k * page;
    const std::size_t span = (run - k) * page;
    if (in_memory || ::madvise(from, span, MADV_DONTNEED) != 0) clear_stretches(from, span);
    k = run;
  }
  auto* const tail = reinterpret_cast<unsigned char*>(end);
  clear_stretches(tail, static_cast<std::size_t>(b + bytes - tail));
}

void* zeroed_block(std::size_t bytes) {
  if (bytes < kMappedFrom) {
    void* p = std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (p == nullptr) throw std::bad_alloc();
    return p;
  }
  const MappedLayout l = layout_of(bytes);
  void* m = ::mmap(nullptr, l.span + l.page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                   -1, 0);
  if (m == MAP_FAILED) throw std::bad_alloc();
  char* base = static_cast<char*>(m);
  if (::mprotect(base + l.span, l.page, PROT_NONE) != 0) {
    ::munmap(m, l.span + l.page);
    throw std::bad_alloc();
  }
  char* p = base + l.offset;
#if defined(__SANITIZE_ADDRESS__)
  ASAN_POISON_MEMORY_REGION(base, l.offset);
  ASAN_POISON_MEMORY_REGION(p + bytes, l.rounded - bytes);
#endif
  return p;
}

void free_zeroed_block(void* p, std::size_t bytes) noexcept {
  if (p == nullptr) return;
  if (bytes < kMappedFrom) {
    std::free(p);
    return;
  }
  const MappedLayout l = layout_of(bytes);
  char* base = static_cast<char*>(p) - l.offset;
#if defined(__SANITIZE_ADDRESS__)
  // The next mapping at these addresses starts addressable.
  ASAN_UNPOISON_MEMORY_REGION(base, l.offset);
  ASAN_UNPOISON_MEMORY_REGION(static_cast<char*>(p) + bytes, l.rounded - bytes);
#endif
  ::munmap(base, l.span + l.page);
}

}  // namespace quelm

template class std::vector<float, quelm::ZeroedAllocator<float>>;
template class std::vector<std::int32_t, quelm::ZeroedAllocator<std::int32_t>>;
template class std::vector<std::int16_t, quelm::ZeroedAllocator<std::int16_t>>;
template class quelm::ZeroedColumn<float>;
template class quelm::ZeroedColumn<std::int32_t>;
template class quelm::ZeroedColumn<std::int16_t>;
