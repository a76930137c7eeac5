// The kernel objects behind file and mapping handles, and the mapped views, for the file functions
// and the leak checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "platform/device/handle_table.h"

namespace plat {

enum class KernelKind : uint8_t { File, Mapping };

// Owns one open host file descriptor.
struct KernelObject {
  KernelObject(KernelKind k, int descriptor) : kind(k), fd(descriptor) {}
  ~KernelObject();
  KernelObject(const KernelObject&) = delete;
  KernelObject& operator=(const KernelObject&) = delete;

  KernelKind kind;
  int fd;
  uint64_t size = 0;  // mappings: the bytes they cover
};

HandleTable<KernelObject>& kernelHandles();

// A view MapViewOfFile gave, by the address it answered: the host mapping behind it starts at base.
struct MappedView {
  void* base = nullptr;
  size_t length = 0;
};
std::map<uintptr_t, MappedView>& mappedViews();

// Unmaps every view and closes every file and mapping the program left open (device::stop).
void closeFiles();

}  // namespace plat
