/*
 * Loads a store with LoadLibrary and has EnumResourceNames call listOne for each "GIF" resource,
 * which adds one StoreEntry to the caller's vector. A picture that is broken or cannot be decoded
 * still gets its entry, so one bad picture does not hide the rest. When the file is refused as no
 * module, whyNotModule reads it again with the module reader, whose message is more exact than the
 * error code.
 */
#include "tools/pack/store_list.h"

#include <fstream>
#include <span>

#include "platform/formats/code_page.h"
#include "platform/formats/pe_resources.h"
#include "platform/formats/picture_decode.h"
#include "platform/module/module.h"
#include "platform/system/paths.h"
#include "platform/win_module.h"
#include "platform/win_system.h"

namespace pack {
namespace {

// Reaches listOne through the enumeration's LONG_PTR parameter; out is the caller's vector, not
// owned.
struct Listing {
  HMODULE module;
  std::vector<StoreEntry>* out;
};

BOOL listOne(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param) {
  auto* listing = reinterpret_cast<Listing*>(param);
  StoreEntry entry;
  // The name is either a number packed into the pointer or a real string, and a number must not be
  // followed as a pointer. Id 12 is listed as 12, a name LOGO as "LOGO" in quotes.
  if (IS_INTRESOURCE(name)) {
    entry.name = std::to_string(reinterpret_cast<ULONG_PTR>(name));
  } else {
    entry.name = "\"" + plat::utf16ToUtf8(std::u16string_view(name, wcslen16(name))) + "\"";
  }
  HRSRC resource = FindResource(module, name, type);
  const void* data = resource ? LockResource(LoadResource(module, resource)) : nullptr;
  if (!data) {
    entry.format = "-";
    entry.problem = "the entry points outside the file or is broken";
    listing->out->push_back(entry);
    return TRUE;
  }
  std::span<const uint8_t> bytes(static_cast<const uint8_t*>(data), SizeofResource(module, resource));
  entry.bytes = bytes.size();
  entry.format = plat::pictureFormatName(plat::sniffPicture(bytes));
  plat::Picture picture;
  if (plat::decodePicture(bytes, picture, entry.problem)) {
    entry.width = picture.width;
    entry.height = picture.height;
  }
  listing->out->push_back(entry);
  return TRUE;
}

std::string tooLarge() {
  return "the file is larger than " + std::to_string(plat::maxModuleBytes() >> 20) +
         " MiB, the most a store may be (QUELLAR_MAX_STORE_MIB)";
}

// LoadLibrary says only that the file is no module; the reader itself says why.
std::string whyNotModule(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary | std::ios::ate);
  if (!in) return "cannot read the file";
  std::streamoff size = in.tellg();
  // Checked before the buffer is made, so an oversized file is not read into memory.
  if (static_cast<uint64_t>(size) > plat::maxModuleBytes()) return tooLarge();
  std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return "cannot read the file";
  plat::PeResources reader;
  std::string error;
  if (bytes.empty()) return "the file is empty";
  if (!reader.open(bytes, error)) return error;
  return "not a module";
}

}  // namespace

bool listStore(const std::string& hostPath, std::vector<StoreEntry>& out, std::string& error) {
  out.clear();
  std::u16string path = plat::devicePath(hostPath);
  HMODULE module = LoadLibrary(path.c_str());
  if (!module) {
    // Read at once, before another call can change it.
    DWORD code = GetLastError();
    error = code == ERROR_BAD_EXE_FORMAT   ? whyNotModule(hostPath)
            : code == ERROR_FILE_TOO_LARGE ? tooLarge()
                                           : "cannot open the file";
    return false;
  }
  Listing listing{module, &out};
  bool found = EnumResourceNames(module, u"GIF", listOne, reinterpret_cast<LONG_PTR>(&listing));
  // The entries hold their own strings and numbers, nothing that points into the module, so it can
  // go now.
  FreeLibrary(module);
  if (!found) error = "the module holds no pictures (no resources of type \"GIF\")";
  return found;
}

}  // namespace pack
