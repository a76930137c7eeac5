// The table of kernel objects and the live mapped views.
#include "platform/system/kernel_handles.h"

#include <unistd.h>

#include "platform/device/live_objects.h"

namespace plat {

KernelObject::~KernelObject() {
  if (fd >= 0) close(fd);
}

HandleTable<KernelObject>& kernelHandles() {
  static HandleTable<KernelObject>& table = *new HandleTable<KernelObject>(HandleTag::Kernel);
  return table;
}

std::map<uintptr_t, MappedView>& mappedViews() {
  static std::map<uintptr_t, MappedView> views;
  return views;
}

// Views count too: a view left mapped is as much a leak as a handle left open.
size_t liveKernelHandles() {
  return kernelHandles().size() + mappedViews().size();
}

}  // namespace plat
