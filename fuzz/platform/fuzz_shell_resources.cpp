// The shell's readers of resources on arbitrary bytes: string blocks, an icon group (and its image),
// and a menu-bar definition, each answered by a module whose every resource holds the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_objects.h"
#include "platform/module/module.h"
#include "platform/shell/shell.h"
#include "platform/win_module.h"
#include "platform/win_resources.h"
#include "platform/win_shell.h"
#include "platform/window/window_manager.h"

namespace {

// Answers each lookup, whatever type and name are asked for, with the same bytes, so one input
// meets all the parsers used below. The span handed out points into bytes_ and is good only while
// this object lives.
class EverythingIsTheInput final : public plat::ResourceSource {
 public:
  explicit EverythingIsTheInput(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  plat::ResourceStatus findResource(const plat::ResourceName&, const plat::ResourceName&,
                                    std::span<const uint8_t>& data) const override {
    data = std::span<const uint8_t>(bytes_);
    return plat::ResourceStatus::Found;
  }
  std::optional<std::vector<plat::ResourceName>> resourceNames(const plat::ResourceName&) const override {
    return std::nullopt;
  }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Runs on the first input alone: the window class stays registered for the process, and
  // registering the same name again would fail.
  static bool once = [] {
    plat::screen().resize(240, 320, 96, 96);
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = u"FuzzOwner";
    return RegisterClass(&windowClass) != 0;
  }();
  (void)once;
  HMODULE module =
      plat::createBuiltinModule(std::make_unique<EverythingIsTheInput>(std::vector(data, data + size)));
  WCHAR text[64];
  // Sixteen strings share a block and an id's low four bits pick the entry: 16 asks for entry 0 of
  // its block, 110 for entry 14, 65535 for entry 15.
  for (UINT id : {0u, 1u, 15u, 16u, 110u, 111u, 65535u}) LoadString(module, id, text, 64);
  const WCHAR* direct = nullptr;
  // A length of 0 asks for a pointer to the string inside the resource instead of a copy, so the
  // address of direct goes in as the buffer.
  LoadString(module, 7, reinterpret_cast<LPWSTR>(&direct), 0);
  if (HICON icon = LoadIcon(module, MAKEINTRESOURCE(101))) {  // shared icons live for the run: free it here
    plat::gdiObjects().get(icon)->stock = false;
    DeleteObject(icon);
  }

  HWND owner = CreateWindowEx(0, u"FuzzOwner", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  SHMENUBARINFO info{};
  info.cbSize = sizeof info;
  info.hwndParent = owner;
  info.nToolBarId = 102;
  info.hInstRes = module;
  SHCreateMenuBar(&info);
  plat::DeviceDescription description;
  plat::describeShell(description);
  // The window goes first, while the module named in its menu bar's definition is still held.
  DestroyWindow(owner);
  FreeLibrary(module);
  return 0;
}
