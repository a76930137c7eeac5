// The module table and the resource functions over it. A module is a ResourceSource: either a PE file
// mapped read-only and walked by PeResources, or a built-in source of the executable's own resources.
// A resource handle packs the module's whole handle (its index and generation) and the index of the
// resource in that module's list, so a handle outlived by its module resolves to nothing, however many
// modules were loaded and freed since.
#include "platform/module/module.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "platform/device/failure.h"
#include "platform/device/handle_table.h"
#include "platform/device/limits.h"
#include "platform/device/live_objects.h"
#include "platform/gdi/picture_bitmap.h"
#include "platform/system/paths.h"
#include "platform/win_module.h"
#include "platform/win_system.h"

static_assert(sizeof(uintptr_t) == 8, "resource handles pack a module handle and an index in 64 bits");

namespace plat {
namespace {

// Owns the mapped view for as long as the module lives. The file and mapping handles are already
// closed by the time LoadLibrary builds it, so unmapping here is the last step of release. Spans
// handed out from it point straight into the view and die with it.
class MappedModule final : public ResourceSource {
 public:
  MappedModule(const void* view, std::span<const uint8_t> bytes) : view_(view), bytes_(bytes) {}
  ~MappedModule() override { UnmapViewOfFile(view_); }

  bool open(std::string& error) { return resources_.open(bytes_, error); }
  ResourceStatus findResource(const ResourceName& type, const ResourceName& name,
                              std::span<const uint8_t>& data) const override {
    return resources_.find(type, name, data);
  }
  std::optional<std::vector<ResourceName>> resourceNames(const ResourceName& type) const override {
    return resources_.names(type);
  }

 private:
  const void* view_;
  std::span<const uint8_t> bytes_;
  PeResources resources_;
};

struct ModuleObject {
  std::unique_ptr<ResourceSource> source;
  std::u16string path;
  // Entries are only appended, never removed or reordered, because issued resource handles hold
  // positions in this list.
  std::vector<std::span<const uint8_t>> found;  // what FindResource handed out, by index
};

// Allocated once and never destroyed, so the table outlasts the static destructors that run at
// exit.
HandleTable<ModuleObject>& modules() {
  static HandleTable<ModuleObject>& table = *new HandleTable<ModuleObject>(HandleTag::Module);
  return table;
}

HMODULE executableModule = nullptr;

// Resource handles: the compacted module handle above, the resource's index + 1 below.
constexpr uint32_t kResourceIndexBits = 64 - HandleTable<ModuleObject>::kCompactBits;
// Doubles as the mask for the low part of a resource handle. Positions are stored plus one, so a
// low part of 0 marks an invalid handle and this value is also the largest position that fits.
constexpr size_t kMaxFoundResources = (size_t(1) << kResourceIndexBits) - 1;

ModuleObject* resolve(HMODULE module) {
  return modules().get(module ? module : executableModule);
}

// Takes the handle literally: NULL does not stand for the executable here. Built-in modules have
// an empty path and so report false.
bool pathOfModule(HMODULE module, std::u16string& path) {
  ModuleObject* m = modules().get(module);
  if (!m || m->path.empty()) return false;
  path = m->path;
  return true;
}

// The static's initializer runs on the first call only, so the path lookup is registered once,
// before the first module enters the table.
HMODULE addModule(std::unique_ptr<ModuleObject> object) {
  static bool registered = (setModulePathSource(pathOfModule), true);
  (void)registered;
  return reinterpret_cast<HMODULE>(modules().add(std::move(object)));
}

// The module and the data of a resource handle.
ModuleObject* resolveResource(HRSRC resource, std::span<const uint8_t>& data) {
  // The upper bits are expanded back to a full module handle, so a stale one fails the table
  // lookup. The lower bits are then checked against the list: with three resources found, 1 to 3
  // resolve and 0 or 4 do not.
  auto value = reinterpret_cast<uintptr_t>(resource);
  ModuleObject* m = modules().get(modules().expand(value >> kResourceIndexBits));
  size_t index = value & kMaxFoundResources;
  if (!m || index == 0 || index > m->found.size()) return nullptr;
  data = m->found[index - 1];
  return m;
}

}  // namespace

HMODULE createBuiltinModule(std::unique_ptr<ResourceSource> source) {
  if (!source) return nullptr;
  auto object = std::make_unique<ModuleObject>();
  object->source = std::move(source);
  return addModule(std::move(object));
}

void setExecutableModule(HMODULE module) {
  executableModule = module;
}

// Handles are gathered first and removed afterwards, so the table is not changed while forEach is
// walking it.
void freeLoadedModules() {
  std::vector<uintptr_t> loaded;
  modules().forEach([&](uintptr_t handle, const ModuleObject&) {
    if (handle != reinterpret_cast<uintptr_t>(executableModule)) loaded.push_back(handle);
  });
  for (uintptr_t handle : loaded) modules().remove(handle);
}

// The executable's module is left out of the count only while its handle still resolves; otherwise
// the subtraction would hide a loaded module.
size_t liveModules() {
  size_t count = modules().size();
  return (executableModule && modules().get(executableModule)) ? count - 1 : count;
}

uint64_t maxModuleBytes() {
  const char* text = std::getenv("QUELLAR_MAX_STORE_MIB");
  uint64_t mib = 0;
  if (!text) return kDefaultMaxModuleBytes;
  auto [end, ec] = std::from_chars(text, text + std::strlen(text), mib);
  // Checking *end rejects trailing text, so "512" gives 536870912 bytes but "512M" falls back to
  // the default. The upper bound also keeps the shift far from overflowing.
  if (ec != std::errc() || *end || mib < 1 || mib > 65536) return kDefaultMaxModuleBytes;
  return mib << 20;
}

}  // namespace plat

using namespace plat;

// Each successful call maps the file anew and adds a separate module, even for a path that is
// already loaded.
HMODULE LoadLibrary(LPCWSTR path) {
  if (!path) return fail(ERROR_INVALID_PARAMETER, HMODULE(nullptr));
  HANDLE file = CreateFileForMapping(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  DWORD high = 0, low = GetFileSize(file, &high);
  uint64_t size = (uint64_t(high) << 32) | low;
  if (size > maxModuleBytes()) {
    CloseHandle(file);
    // Said once a file: the program and the tools may try a store more than once.
    static std::set<std::string>& told = *new std::set<std::string>;
    std::string host = printablePath(hostPath(std::u16string_view(path, wcslen16(path))));
    if (told.insert(host).second)
      std::fprintf(stderr,
                   "%s: larger than %llu MiB, the most a store may be (QUELLAR_MAX_STORE_MIB): not read\n",
                   host.c_str(), static_cast<unsigned long long>(maxModuleBytes() >> 20));
    return fail(ERROR_FILE_TOO_LARGE, HMODULE(nullptr));
  }
  // An empty file cannot be mapped, so it skips the call and is reported as a bad format. The file
  // handle can be closed at once because the mapping keeps the file open, and the view in turn
  // keeps the mapping.
  HANDLE mapping = size ? CreateFileMapping(file, nullptr, PAGE_READONLY, 0, 0, nullptr) : nullptr;
  CloseHandle(file);
  if (!mapping) return fail(ERROR_BAD_EXE_FORMAT, HMODULE(nullptr));
  void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  CloseHandle(mapping);
  if (!view) return fail(ERROR_BAD_EXE_FORMAT, HMODULE(nullptr));
  // From here the source owns the view, so the early return below unmaps it through the
  // destructor.
  auto source = std::make_unique<MappedModule>(view, std::span(static_cast<const uint8_t*>(view), size));
  std::string error;
  if (!source->open(error)) return fail(ERROR_BAD_EXE_FORMAT, HMODULE(nullptr));
  auto object = std::make_unique<ModuleObject>();
  object->source = std::move(source);
  object->path.assign(path, wcslen16(path));
  HMODULE module = addModule(std::move(object));
  return module ? module : fail(ERROR_NOT_ENOUGH_MEMORY, HMODULE(nullptr));
}

// There is no reference count: one call removes the module, and with it the data pointers and
// resource handles obtained from it.
BOOL FreeLibrary(HMODULE module) {
  if (!module || !modules().remove(module)) return fail(ERROR_INVALID_HANDLE, FALSE);
  // Clearing this keeps later NULL lookups from using the removed handle.
  if (module == executableModule) executableModule = nullptr;
  return TRUE;
}

HRSRC FindResource(HMODULE module, LPCWSTR name, LPCWSTR type) {
  ModuleObject* m = resolve(module);
  if (!m) return fail(ERROR_INVALID_HANDLE, HRSRC(nullptr));
  if (!name || !type) return fail(ERROR_INVALID_PARAMETER, HRSRC(nullptr));
  std::span<const uint8_t> data;
  switch (m->source->findResource(ResourceName::fromArgument(type), ResourceName::fromArgument(name), data)) {
    case ResourceStatus::NoType:
      return fail(ERROR_RESOURCE_TYPE_NOT_FOUND, HRSRC(nullptr));
    case ResourceStatus::NoName:
      return fail(ERROR_RESOURCE_NAME_NOT_FOUND, HRSRC(nullptr));
    case ResourceStatus::BadData:
      return fail(ERROR_RESOURCE_DATA_NOT_FOUND, HRSRC(nullptr));
    case ResourceStatus::Found:
      break;
  }
  // A resource found before is recognised by the address of its data, so repeated lookups return
  // the same handle and do not grow the list.
  size_t index = 0;
  while (index < m->found.size() && m->found[index].data() != data.data()) ++index;
  // Reached only when the list is full and holds no match; one more position would spill into the
  // module's bits.
  if (index == kMaxFoundResources) return fail(ERROR_NOT_ENOUGH_MEMORY, HRSRC(nullptr));
  if (index == m->found.size()) m->found.push_back(data);
  // NULL is replaced by the executable's handle before packing, so the result names its owner
  // without further context. The first resource found in a module gets a low part of 1.
  uint64_t owner =
      HandleTable<ModuleObject>::compact(reinterpret_cast<uintptr_t>(module ? module : executableModule));
  return reinterpret_cast<HRSRC>((owner << kResourceIndexBits) | (index + 1));
}

// Nothing is copied: the result is the address of the module's own bytes, which are read-only for
// a mapped file despite the cast. A NULL module accepts a resource of any owner, while a given
// module must be the one that owns it.
HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  std::span<const uint8_t> data;
  ModuleObject* m = resolveResource(resource, data);
  if (!m || (module && modules().get(module) != m)) return fail(ERROR_INVALID_HANDLE, HGLOBAL(nullptr));
  return const_cast<uint8_t*>(data.data());
}

// Accepts only the exact start address of a resource some live module has handed out, found by
// scanning all their lists. No lock is counted, so there is nothing to release.
LPVOID LockResource(HGLOBAL data) {
  if (!data) return nullptr;
  bool known = false;
  modules().forEach([&](uintptr_t, const ModuleObject& m) {
    for (const auto& span : m.found) known = known || span.data() == data;
  });
  return known ? data : fail(ERROR_INVALID_HANDLE, LPVOID(nullptr));
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  std::span<const uint8_t> data;
  ModuleObject* m = resolveResource(resource, data);
  if (!m || (module && modules().get(module) != m)) return fail(ERROR_INVALID_HANDLE, DWORD(0));
  return static_cast<DWORD>(data.size());
}

BOOL EnumResourceNames(HMODULE module, LPCWSTR type, ENUMRESNAMEPROC callback, LONG_PTR param) {
  ModuleObject* m = resolve(module);
  if (!m) return fail(ERROR_INVALID_HANDLE, FALSE);
  if (!type || !callback) return fail(ERROR_INVALID_PARAMETER, FALSE);
  std::optional<std::vector<ResourceName>> names = m->source->resourceNames(ResourceName::fromArgument(type));
  if (!names) return fail(ERROR_RESOURCE_TYPE_NOT_FOUND, FALSE);
  // The loop works on its own list of names and does not touch m again, so the callback may load
  // or free modules. A text name points into that list and must be copied to outlast the
  // enumeration. Stopping early still returns TRUE.
  for (ResourceName& name : *names) {
    LPWSTR argument = name.isId ? const_cast<LPWSTR>(MAKEINTRESOURCE(name.id)) : name.text.data();
    if (!callback(module ? module : executableModule, type, argument, param)) break;
  }
  return TRUE;
}

// Larger ids cannot be expressed as an integer resource name, which has 16 bits.
HBITMAP SHLoadImageResource(HINSTANCE module, UINT id) {
  if (id > 0xFFFF) return fail(ERROR_INVALID_PARAMETER, HBITMAP(nullptr));
  HRSRC resource = FindResource(module, MAKEINTRESOURCE(id), u"GIF");
  if (!resource) return nullptr;
  std::span<const uint8_t> data;
  // Resolving the handle directly gives address and size together, without the load, lock and size
  // calls.
  if (!resolveResource(resource, data)) return nullptr;
  std::string error;
  return createBitmapFromFile(data, error);
}
