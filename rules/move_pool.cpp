#include "move_pool.h"

#include <new>
#include <type_traits>

static_assert(std::is_trivially_destructible_v<MoveKoma>, "records are freed without a destructor");

#if defined(__SANITIZE_ADDRESS__)
#define REZO_RECORD_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define REZO_RECORD_POOL 0
#endif
#endif
#ifndef REZO_RECORD_POOL
#define REZO_RECORD_POOL 1
#endif

namespace {

// A board that makes a few moves takes a small block; blocks double up to this many slots.
constexpr std::size_t kFirstBlockSlots = 64;
constexpr std::size_t kMaxBlockSlots = 4096;

}  // namespace

void* MovePool::TakeGrown() {
  if (!REZO_RECORD_POOL) return ::operator new(sizeof(Slot));
  const std::size_t shift = blocks.size() < 6 ? blocks.size() : 6;
  const std::size_t slots = kFirstBlockSlots << shift;
  static_assert((kFirstBlockSlots << 6) == kMaxBlockSlots, "the doubling stops at the largest");
  blocks.reserve(blocks.size() + 1);  // so that the push below cannot throw with the block made
  blocks.push_back(std::make_unique<Slot[]>(slots));
  Slot* block = blocks.back().get();
  for (std::size_t i = slots; i-- > 1;) {
    block[i].next = free;
    free = &block[i];
  }
  return &block[0];
}

void MovePool::Free(MoveKoma* record) noexcept {
  if (record == nullptr) return;
  if (!REZO_RECORD_POOL) {
    ::operator delete(record);
    return;
  }
  Slot* slot = reinterpret_cast<Slot*>(record);
  slot->next = free;
  free = slot;
}
