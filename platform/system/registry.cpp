// The registry functions over one file, "registry.reg" in the config folder. The file is read on first
// use (as far as it parses) and written whole after every change (a value set to what it already holds
// is none): a temporary file in the same folder, flushed to disk, then renamed over the old one, so a
// crash never leaves half a file. A file larger than the cap is read up to it and never rewritten: the
// changes of that run are kept in memory only.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/device/handle_table.h"
#include "platform/device/limits.h"
#include "platform/system/paths.h"
#include "platform/system/registry_file.h"
#include "platform/win_system.h"

namespace plat {
namespace {

constexpr const char* kFileName = "/registry.reg";
constexpr std::string_view kTemporaryPrefix = "registry.reg.";  // and mkostemp's six characters
constexpr uintptr_t kFirstRoot = 0x80000000u;

LONG errorFromErrno(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case ENOENT:
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    default:
      return ERROR_WRITE_FAULT;
  }
}

enum class ReadResult { Whole, Capped, Unreadable };

// Reads at most the cap of the file (a missing file is empty and whole).
ReadResult readCapped(const std::string& path, std::string& bytes) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::Whole : ReadResult::Unreadable;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  bool capped = ok && static_cast<uint64_t>(st.st_size) > kMaxRegistryBytes;
  if (ok) bytes.resize(std::min<uint64_t>(static_cast<uint64_t>(st.st_size), kMaxRegistryBytes));
  size_t done = 0;
  while (ok && done < bytes.size()) {
    ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;  // a file that shrank meanwhile is read as far as it goes
      break;
    }
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  close(fd);
  if (!ok) return ReadResult::Unreadable;
  return capped ? ReadResult::Capped : ReadResult::Whole;
}

// A name mkostemp made from the writer's template.
bool isTemporaryName(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + 6 || !name.starts_with(kTemporaryPrefix)) return false;
  return std::all_of(name.begin() + kTemporaryPrefix.size(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Removes the temporary files a writer killed before its rename left in the folder.
void removeLeftTemporaries(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  int dirFd = dirfd(dir);
  while (dirent* entry = readdir(dir)) {
    struct stat st;
    if (isTemporaryName(entry->d_name) && fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode))
      unlinkat(dirFd, entry->d_name, 0);
  }
  closedir(dir);
}

// Makes the folder and any missing folder above it; false with errno set.
bool makeFolders(const std::string& folder) {
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat st;
  if (stat(folder.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

bool writeAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

LONG writeAtomically(const std::string& folder, const std::string& text) {
  if (!makeFolders(folder)) return errorFromErrno(errno);
  std::string temporary = folder + kFileName + ".XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return errorFromErrno(errno);
  // The file's data and size reach the disk before the rename; its times need not.
  int error = (writeAll(fd, text) && fdatasync(fd) == 0) ? 0 : errno;
  if (close(fd) != 0 && !error) error = errno;
  if (!error && rename(temporary.c_str(), (folder + kFileName).c_str()) != 0) error = errno;
  if (error) {
    unlink(temporary.c_str());
    return errorFromErrno(error);
  }
  // The rename itself reaches the disk with the folder.
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return ERROR_SUCCESS;
}

class Registry {
 public:
  // Loads the config folder's file on first use, and again after the folder was set; keys opened on the
  // old tree are refused from then on.
  void sync() {
    if (tree_ && folderGeneration_ == configFolderGeneration()) return;
    tree_ = std::make_unique<RegTree>();
    folder_ = configFolder();
    folderGeneration_ = configFolderGeneration();
    ++generation_;
    std::string bytes;
    // A file that is there but cannot be read is never overwritten with what little is known, nor one
    // that was read only up to the cap.
    ReadResult read = folder_.empty() ? ReadResult::Whole : readCapped(folder_ + kFileName, bytes);
    readable_ = read != ReadResult::Unreadable;
    memoryOnly_ = read == ReadResult::Capped;
    parseRegFile(bytes, *tree_);
    if (memoryOnly_)
      std::fprintf(stderr,
                   "%s%s is larger than %zu MiB: it is kept as it is, and settings changed in this run "
                   "last for this run only\n",
                   printablePath(folder_).c_str(), kFileName, kMaxRegistryBytes >> 20);
    if (!folder_.empty()) removeLeftTemporaries(folder_);
  }

  // Writes the tree out; without a config folder (or past the cap) the registry lives in memory only.
  LONG save() const {
    if (folder_.empty() || memoryOnly_) return ERROR_SUCCESS;
    if (!readable_) return ERROR_ACCESS_DENIED;
    std::string text = formatRegFile(*tree_);
    if (text.size() > kMaxRegistryBytes) return ERROR_NOT_ENOUGH_MEMORY;  // it could not be read back whole
    return writeAtomically(folder_, text);
  }

  RegTree& tree() { return *tree_; }
  uint32_t generation() const { return generation_; }

 private:
  std::unique_ptr<RegTree> tree_;
  std::string folder_;
  unsigned folderGeneration_ = 0;
  bool readable_ = true;
  bool memoryOnly_ = false;
  uint32_t generation_ = 0;
};

Registry& registry() {
  static Registry& instance = *new Registry;
  return instance;
}

struct OpenKey {
  RegKey* key;
  uint32_t generation;
};

HandleTable<OpenKey>& keyHandles() {
  static HandleTable<OpenKey>& table = *new HandleTable<OpenKey>(HandleTag::Key);
  return table;
}

bool isRoot(HKEY key) {
  auto value = reinterpret_cast<uintptr_t>(key);
  return value >= kFirstRoot && value < kFirstRoot + 4;
}

RegKey* resolveKey(HKEY key) {
  registry().sync();
  if (isRoot(key)) return &registry().tree().roots[reinterpret_cast<uintptr_t>(key) - kFirstRoot];
  OpenKey* open = keyHandles().get(key);
  return (open && open->generation == registry().generation()) ? open->key : nullptr;
}

LONG openHandle(RegKey* key, PHKEY result) {
  uintptr_t handle = keyHandles().add(std::make_unique<OpenKey>(OpenKey{key, registry().generation()}));
  if (!handle) return ERROR_NOT_ENOUGH_MEMORY;
  *result = reinterpret_cast<HKEY>(handle);
  return ERROR_SUCCESS;
}

std::u16string_view nameOf(LPCWSTR name) {
  return name ? std::u16string_view(name, wcslen16(name)) : u"";
}

// The names of a key path; empty ones (doubled or outer backslashes) are skipped.
std::vector<std::u16string_view> splitPath(LPCWSTR subKey) {
  std::vector<std::u16string_view> parts;
  std::u16string_view path = nameOf(subKey);
  while (!path.empty()) {
    size_t end = std::min(path.find(u'\\'), path.size());
    if (end > 0) parts.push_back(path.substr(0, end));
    path.remove_prefix(std::min(end + 1, path.size()));
  }
  return parts;
}

}  // namespace
}  // namespace plat

LONG RegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  plat::RegKey* current = plat::resolveKey(key);
  if (!current) return ERROR_INVALID_HANDLE;
  for (std::u16string_view part : plat::splitPath(subKey)) {
    current = current->find(part);
    if (!current) return ERROR_FILE_NOT_FOUND;
  }
  return plat::openHandle(current, result);
}

LONG RegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                    PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  plat::RegKey* current = plat::resolveKey(key);
  if (!current) return ERROR_INVALID_HANDLE;
  std::vector<std::u16string_view> parts = plat::splitPath(subKey);
  if (current->depth() + parts.size() > plat::kRegMaxDepth) return ERROR_INVALID_PARAMETER;
  for (std::u16string_view part : parts)
    if (!plat::regValidName(part, plat::kRegMaxKeyName)) return ERROR_INVALID_PARAMETER;
  plat::RegKey* firstNew = nullptr;
  for (std::u16string_view part : parts) {
    plat::RegKey* next = current->find(part);
    if (!next) {
      next = &current->obtain(part);
      if (!firstNew) firstNew = next;
    }
    current = next;
  }
  if (firstNew) {
    LONG error = plat::registry().save();
    if (error != ERROR_SUCCESS) {
      firstNew->parent->subkeys.erase(plat::regFold(firstNew->name));  // nothing kept that is not on disk
      return error;
    }
  }
  if (disposition) *disposition = firstNew ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return plat::openHandle(current, result);
}

LONG RegQueryValueEx(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  plat::RegKey* current = plat::resolveKey(key);
  if (!current) return ERROR_INVALID_HANDLE;
  if (reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  auto found = current->values.find(plat::regFold(plat::nameOf(name)));
  if (found == current->values.end()) return ERROR_FILE_NOT_FOUND;
  const plat::RegValue& value = found->second;
  if (type) *type = value.type;
  if (!dataSize) return ERROR_SUCCESS;
  auto size = static_cast<DWORD>(value.data.size());
  if (data && *dataSize < size) {
    *dataSize = size;
    return ERROR_MORE_DATA;
  }
  if (data && size) std::memcpy(data, value.data.data(), size);
  *dataSize = size;
  return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  plat::RegKey* current = plat::resolveKey(key);
  if (!current) return ERROR_INVALID_HANDLE;
  std::u16string_view valueName = plat::nameOf(name);
  if (!plat::regValidName(valueName, plat::kRegMaxValueName) || (!data && dataSize))
    return ERROR_INVALID_PARAMETER;
  if (dataSize > plat::kMaxRegistryBytes) return ERROR_NOT_ENOUGH_MEMORY;
  std::u16string folded = plat::regFold(valueName);
  std::optional<plat::RegValue> old;
  if (auto found = current->values.find(folded); found != current->values.end()) {
    const plat::RegValue& was = found->second;
    // The same value again changes nothing on disk: the file is not written.
    if (was.name == valueName && was.type == type && was.data.size() == dataSize &&
        (dataSize == 0 || std::memcmp(was.data.data(), data, dataSize) == 0))
      return ERROR_SUCCESS;
    old = was;
  }
  plat::RegValue& slot = current->values[folded];
  slot.name = valueName;
  slot.type = type;
  slot.data.assign(data, data + dataSize);
  LONG error = plat::registry().save();
  if (error != ERROR_SUCCESS) {  // the old value stays, in memory as on disk
    if (old) {
      current->values[folded] = std::move(*old);
    } else {
      current->values.erase(folded);
    }
  }
  return error;
}

LONG RegCloseKey(HKEY key) {
  if (plat::isRoot(key)) return ERROR_SUCCESS;
  return plat::keyHandles().remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
