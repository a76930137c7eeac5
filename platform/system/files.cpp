// Files and read-only mappings over host file descriptors; a view holds a copy of the file's bytes, so a
// content file replaced or truncated meanwhile cannot fault its reader. Every failure answers the Win32
// failure value with its last error; nothing here raises or asserts on what the file system holds.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/device/failure.h"
#include "platform/system/kernel_handles.h"
#include "platform/system/paths.h"
#include "platform/win_system.h"

namespace plat {
namespace {

DWORD errorFromErrno(int error, const std::string& path) {
  switch (error) {
    case ENOENT: {
      // Win32 tells a missing file from a missing folder.
      size_t slash = path.find_last_of('/');
      if (slash == std::string::npos) return ERROR_FILE_NOT_FOUND;
      struct stat st;
      std::string parent = slash == 0 ? "/" : path.substr(0, slash);
      return (stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ? ERROR_FILE_NOT_FOUND
                                                                     : ERROR_PATH_NOT_FOUND;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_ACCESS_DENIED;
  }
}

// Reads exactly bytes from offset; false when the file ends before them or cannot be read.
bool readAt(int fd, char* to, size_t bytes, uint64_t offset) {
  for (size_t done = 0; done < bytes;) {
    ssize_t n = pread(fd, to + done, bytes - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

HANDLE openExisting(LPCWSTR path, DWORD access, DWORD disposition) {
  if (!path || access != GENERIC_READ || disposition != OPEN_EXISTING)
    return fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  std::string host = hostPath(std::u16string_view(path, wcslen16(path)));
  if (host.empty()) return fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
  // Non-blocking so that a FIFO in place of a content file cannot hang the open; it is refused below.
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return fail(errorFromErrno(errno, host), INVALID_HANDLE_VALUE);
  auto file = std::make_unique<KernelObject>(KernelKind::File, fd);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  uintptr_t handle = kernelHandles().add(std::move(file));
  if (!handle) return fail(ERROR_TOO_MANY_OPEN_FILES, INVALID_HANDLE_VALUE);
  return reinterpret_cast<HANDLE>(handle);
}

KernelObject* resolve(HANDLE handle, KernelKind kind) {
  KernelObject* object = kernelHandles().get(reinterpret_cast<uintptr_t>(handle));
  return (object && object->kind == kind) ? object : nullptr;
}

bool fileSize(const KernelObject& file, uint64_t& size) {
  struct stat st;
  if (fstat(file.fd, &st) != 0) return false;
  size = static_cast<uint64_t>(st.st_size);
  return true;
}

}  // namespace
}  // namespace plat

using plat::fail;

HANDLE CreateFile(LPCWSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD,
                  HANDLE) {
  return plat::openExisting(path, access, disposition);
}

HANDLE CreateFileForMapping(LPCWSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition,
                            DWORD, HANDLE) {
  return plat::openExisting(path, access, disposition);
}

DWORD GetFileSize(HANDLE file, LPDWORD high) {
  plat::KernelObject* object = plat::resolve(file, plat::KernelKind::File);
  if (!object) return fail(ERROR_INVALID_HANDLE, INVALID_FILE_SIZE);
  uint64_t size;
  if (!plat::fileSize(*object, size)) return fail(ERROR_ACCESS_DENIED, INVALID_FILE_SIZE);
  if (high) *high = static_cast<DWORD>(size >> 32);
  SetLastError(ERROR_SUCCESS);  // INVALID_FILE_SIZE can be a true low half
  return static_cast<DWORD>(size);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, void* overlapped) {
  if (read) *read = 0;
  plat::KernelObject* object = plat::resolve(file, plat::KernelKind::File);
  if (!object) return fail(ERROR_INVALID_HANDLE, FALSE);
  if (overlapped || (!buffer && toRead > 0)) return fail(ERROR_INVALID_PARAMETER, FALSE);
  auto bytes = static_cast<char*>(buffer);
  DWORD done = 0;
  while (done < toRead) {
    ssize_t n = ::read(object->fd, bytes + done, toRead - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(ERROR_ACCESS_DENIED, FALSE);
    if (n == 0) break;
    done += static_cast<DWORD>(n);
  }
  if (read) *read = done;
  return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method) {
  plat::KernelObject* object = plat::resolve(file, plat::KernelKind::File);
  if (!object) return fail(ERROR_INVALID_HANDLE, INVALID_SET_FILE_POINTER);
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (method > FILE_END) return fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
  // Without a high half the distance is a signed 32-bit move; with one, the two make a signed 64-bit one.
  int64_t move = distanceHigh ? int64_t((uint64_t(uint32_t(*distanceHigh)) << 32) | uint32_t(distance))
                              : int64_t(distance);
  off_t current = lseek(object->fd, 0, SEEK_CUR);
  off_t base = method == FILE_BEGIN ? 0 : lseek(object->fd, 0, kWhence[method]);
  if (current < 0 || base < 0) return fail(ERROR_ACCESS_DENIED, INVALID_SET_FILE_POINTER);
  if (move < -int64_t(base) || move > INT64_MAX - int64_t(base)) {
    lseek(object->fd, current, SEEK_SET);
    return fail(move < 0 ? ERROR_NEGATIVE_SEEK : ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
  }
  off_t position = lseek(object->fd, off_t(base + move), SEEK_SET);
  if (position < 0) return fail(ERROR_ACCESS_DENIED, INVALID_SET_FILE_POINTER);
  if (distanceHigh) *distanceHigh = LONG(uint64_t(position) >> 32);
  SetLastError(ERROR_SUCCESS);  // INVALID_SET_FILE_POINTER can be a true low half
  return DWORD(uint64_t(position));
}

BOOL CloseHandle(HANDLE handle) {
  if (!plat::kernelHandles().remove(reinterpret_cast<uintptr_t>(handle)))
    return fail(ERROR_INVALID_HANDLE, FALSE);
  return TRUE;
}

HANDLE CreateFileMapping(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD sizeHigh, DWORD sizeLow,
                         LPCWSTR) {
  plat::KernelObject* object = plat::resolve(file, plat::KernelKind::File);
  if (!object) return fail(ERROR_INVALID_HANDLE, HANDLE(nullptr));
  if (protect != PAGE_READONLY) return fail(ERROR_INVALID_PARAMETER, HANDLE(nullptr));
  uint64_t size;
  if (!plat::fileSize(*object, size)) return fail(ERROR_ACCESS_DENIED, HANDLE(nullptr));
  uint64_t wanted = (uint64_t(sizeHigh) << 32) | sizeLow;
  if (wanted == 0 && size == 0) return fail(ERROR_FILE_INVALID, HANDLE(nullptr));
  if (wanted > size) return fail(ERROR_NOT_ENOUGH_MEMORY, HANDLE(nullptr));
  // The mapping keeps its own descriptor, so it outlives the file handle as on Win32.
  int fd = fcntl(object->fd, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return fail(ERROR_TOO_MANY_OPEN_FILES, HANDLE(nullptr));
  auto mapping = std::make_unique<plat::KernelObject>(plat::KernelKind::Mapping, fd);
  mapping->size = wanted ? wanted : size;
  uintptr_t handle = plat::kernelHandles().add(std::move(mapping));
  if (!handle) return fail(ERROR_TOO_MANY_OPEN_FILES, HANDLE(nullptr));
  return reinterpret_cast<HANDLE>(handle);
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, size_t bytes) {
  plat::KernelObject* object = plat::resolve(mapping, plat::KernelKind::Mapping);
  if (!object) return fail(ERROR_INVALID_HANDLE, LPVOID(nullptr));
  if (access != FILE_MAP_READ) return fail(ERROR_ACCESS_DENIED, LPVOID(nullptr));
  uint64_t offset = (uint64_t(offsetHigh) << 32) | offsetLow;
  if (offset >= object->size) return fail(ERROR_INVALID_PARAMETER, LPVOID(nullptr));
  if (bytes == 0) bytes = static_cast<size_t>(object->size - offset);
  if (bytes > object->size - offset) return fail(ERROR_INVALID_PARAMETER, LPVOID(nullptr));
  // The view is a copy of the file's bytes, read now: a host mapping of a file that is truncated or
  // rewritten while it is mapped would fault (SIGBUS) or change under its reader.
  void* base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return fail(ERROR_NOT_ENOUGH_MEMORY, LPVOID(nullptr));
  if (!plat::readAt(object->fd, static_cast<char*>(base), bytes, offset) ||
      mprotect(base, bytes, PROT_READ) != 0) {
    munmap(base, bytes);
    return fail(ERROR_ACCESS_DENIED, LPVOID(nullptr));  // the file shrank or cannot be read
  }
  plat::mappedViews()[reinterpret_cast<uintptr_t>(base)] = plat::MappedView{base, bytes};
  return base;
}

BOOL UnmapViewOfFile(LPCVOID address) {
  auto& views = plat::mappedViews();
  auto found = views.find(reinterpret_cast<uintptr_t>(address));
  if (found == views.end()) return fail(ERROR_INVALID_ADDRESS, FALSE);
  munmap(found->second.base, found->second.length);
  views.erase(found);
  return TRUE;
}

void plat::closeFiles() {
  std::vector<uintptr_t> views;
  for (const auto& [address, view] : mappedViews()) views.push_back(address);
  for (uintptr_t address : views) UnmapViewOfFile(reinterpret_cast<LPCVOID>(address));
  kernelHandles().removeIf([](const KernelObject&) { return true; });
}
