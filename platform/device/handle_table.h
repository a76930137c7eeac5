// Handle tables: every handle the platform gives out is an index, a table tag and a generation, so a
// destroyed or foreign handle is recognised and refused instead of dereferenced. Freed slots are reused
// oldest first and only once many are free, and each reuse bumps the slot's 20-bit generation: a
// stale handle would need a billion reuses of the table to come back to life.
//
// The tables, like the rest of the device's state, are made on first use and never destroyed: a
// program's global objects (controls that hold windows and bitmaps) are destroyed after main returns,
// after anything made on first use would be, and may still call the device then. Their calls find
// the handles dead and answer failure.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace plat {

// Tags of the handle tables; they keep handles of one kind from being taken for another.
enum class HandleTag : unsigned {
  Window = 1,
  Gdi = 2,
  DeviceContext = 3,
  Menu = 4,
  Kernel = 5,
  Module = 6,
  Key = 7
};

template <class T>
class HandleTable {
  static constexpr uint32_t kGenerationBitsOf = sizeof(uintptr_t) >= 8 ? 20 : 8;
  static constexpr uint32_t kIndexBits = 20;
  static constexpr uint32_t kMaxIndex = (1u << kIndexBits) - 1;

 public:
  explicit HandleTable(HandleTag tag) : tag_(static_cast<unsigned>(tag)) {}

  // Takes the object and answers its new handle; 0 when the table is full.
  uintptr_t add(std::unique_ptr<T> object) {
    uint32_t index;
    if (free_.size() > kReuseAfter || (!free_.empty() && slots_.size() >= kMaxIndex)) {
      index = free_.front();
      free_.pop_front();
    } else {
      if (slots_.size() >= kMaxIndex) return 0;
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.object = std::move(object);
    ++live_;
    return encode(index, slot.generation);
  }

  // The object of a live handle of this table, or nullptr.
  T* get(uintptr_t handle) const {
    const Slot* slot = find(handle);
    return slot ? slot->object.get() : nullptr;
  }
  template <class H>
  T* get(H* handle) const {
    return get(reinterpret_cast<uintptr_t>(handle));
  }

  // Takes the object out; the handle is dead from now on. nullptr for a handle that is not live.
  std::unique_ptr<T> remove(uintptr_t handle) {
    Slot* slot = const_cast<Slot*>(find(handle));
    if (!slot) return nullptr;
    std::unique_ptr<T> object = std::move(slot->object);
    slot->generation = (slot->generation + 1) & kGenerationMask;
    free_.push_back(static_cast<uint32_t>(slot - slots_.data()));
    --live_;
    return object;
  }
  template <class H>
  std::unique_ptr<T> remove(H* handle) {
    return remove(reinterpret_cast<uintptr_t>(handle));
  }

  size_t size() const { return live_; }

  // A handle of this table in kCompactBits bits (its index and generation, without the tag), for
  // handles that carry another inside them; expand answers the handle again. Nothing is checked:
  // get() on the expanded handle tells whether it is live.
  static constexpr uint32_t kCompactBits = kIndexBits + kGenerationBitsOf;
  static uint64_t compact(uintptr_t handle) {
    return (handle & kMaxIndex) | (((uint64_t(handle) >> kGenerationShift) & kGenerationMask) << kIndexBits);
  }
  uintptr_t expand(uint64_t compacted) const {
    uint32_t index = static_cast<uint32_t>(compacted & kMaxIndex);
    uint32_t generation = static_cast<uint32_t>((compacted >> kIndexBits) & kGenerationMask);
    return index ? encode(index - 1, generation) : 0;
  }

  // Removes every object for which drop(object) holds (what a stopping device frees).
  template <class F>
  void removeIf(F drop) {
    std::vector<uintptr_t> dropped;
    forEach([&](uintptr_t handle, const T& object) {
      if (drop(object)) dropped.push_back(handle);
    });
    for (uintptr_t handle : dropped) remove(handle);
  }

  // Calls f(handle, object) for every live object, in index order.
  template <class F>
  void forEach(F f) const {
    for (uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].object) f(encode(i, slots_[i].generation), *slots_[i].object);
  }

 private:
  // Bits 0-19: index + 1; 28-30: the tag; the generation in 32-51 (in 20-27 on 32-bit hosts). Handles
  // stay below 2^52, so they survive any consumer that holds numbers as doubles (the window-tree JSON).
  static constexpr bool kWide = sizeof(uintptr_t) >= 8;
  static constexpr uint32_t kGenerationBits = kGenerationBitsOf, kGenerationShift = kWide ? 32 : 20;
  static constexpr uint32_t kGenerationMask = (1u << kGenerationBits) - 1;
  static constexpr size_t kReuseAfter = 1024;

  struct Slot {
    std::unique_ptr<T> object;
    uint32_t generation = 0;
  };

  uintptr_t encode(uint32_t index, uint32_t generation) const {
    return static_cast<uintptr_t>((uint64_t(generation) << kGenerationShift) | (uint64_t(tag_) << 28) |
                                  (index + 1));
  }
  const Slot* find(uintptr_t handle) const {
    if (((handle >> 28) & 0xF) != tag_) return nullptr;
    if (kWide && ((handle & 0x0FF00000u) != 0 || (uint64_t(handle) >> kGenerationShift) > kGenerationMask))
      return nullptr;
    uint32_t index = static_cast<uint32_t>(handle & kMaxIndex);
    uint32_t generation = static_cast<uint32_t>((uint64_t(handle) >> kGenerationShift) & kGenerationMask);
    if (index == 0 || index > slots_.size()) return nullptr;
    const Slot& slot = slots_[index - 1];
    if (!slot.object || slot.generation != generation) return nullptr;
    return &slot;
  }

  unsigned tag_;
  std::vector<Slot> slots_;
  std::deque<uint32_t> free_;
  size_t live_ = 0;
};

}  // namespace plat
