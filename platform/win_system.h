// System services: the executable's path, files and read-only mappings, the registry, code pages,
// string comparison and debug output. Paths are device paths (backslashes); see platform/paths.h.
#pragma once

#include "platform/win_types.h"

// ---- The executable ----------------------------------------------------------------------------

// Writes the executable's path in the device form ("\\dir\\quellar.exe" of the content folder) into
// buffer, NUL-terminated and cut to size - 1 characters; answers the characters written without the NUL
// (last error ERROR_INSUFFICIENT_BUFFER when cut), or 0 (ERROR_INSUFFICIENT_BUFFER when size is 0).
// module NULL means the executable; another module answers its own path when the module code knows it
// (plat::setModulePathSource), else the executable's.
DWORD GetModuleFileName(HMODULE module, LPWSTR buffer, DWORD size);

// ---- Files -------------------------------------------------------------------------------------

#define GENERIC_READ 0x80000000UL
#define GENERIC_WRITE 0x40000000UL
#define FILE_SHARE_READ 0x00000001UL
#define OPEN_EXISTING 3
#define FILE_ATTRIBUTE_NORMAL 0x00000080UL
#define INVALID_FILE_SIZE 0xFFFFFFFFUL
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFUL
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define PAGE_READONLY 0x02
#define FILE_MAP_READ 0x0004

// Last-error codes of the system services beyond the common ones.
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_WRITE_FAULT 29L
#define ERROR_DISK_FULL 112L
#define ERROR_INVALID_ADDRESS 487L
#define ERROR_INVALID_FLAGS 1004L
#define ERROR_FILE_INVALID 1006L

struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// Opens an existing file. Only GENERIC_READ with OPEN_EXISTING is supported; anything else fails with
// ERROR_INVALID_PARAMETER. Never creates a file. Answers INVALID_HANDLE_VALUE on failure (last error
// ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND or ERROR_ACCESS_DENIED; a directory or any other thing
// that is not a regular file is ERROR_ACCESS_DENIED). The share mode and flags are not used.
HANDLE CreateFile(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                  DWORD flags, HANDLE templateFile);
// The low 32 bits of the size; the high ones into *high when given. INVALID_FILE_SIZE on a bad handle.
DWORD GetFileSize(HANDLE file, LPDWORD high);
// Reads up to toRead bytes at the file position; *read gets the count (0 at the end). FALSE on failure.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, void* overlapped);
// Moves the file position by distance (the high 32 bits in *distanceHigh when given, which then gets
// the new position's) from FILE_BEGIN, FILE_CURRENT or FILE_END, and answers its low 32 bits.
// INVALID_SET_FILE_POINTER with ERROR_NEGATIVE_SEEK before the start, ERROR_INVALID_PARAMETER for another
// method and ERROR_INVALID_HANDLE for a bad handle; a true low half of that value leaves ERROR_SUCCESS.
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method);
// Closes a file or mapping handle. FALSE (ERROR_INVALID_HANDLE) for anything else.
BOOL CloseHandle(HANDLE handle);

// Opens a file for mapping (the handheld's form): as CreateFile, answering INVALID_HANDLE_VALUE on failure.
HANDLE CreateFileForMapping(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                            DWORD disposition, DWORD flags, HANDLE templateFile);
// A read-only mapping object of the whole file (sizes 0) or of its first bytes. Only PAGE_READONLY.
// NULL on failure: an empty file cannot be mapped (ERROR_FILE_INVALID), nor more than the file holds
// (ERROR_NOT_ENOUGH_MEMORY). The mapping stays usable after the file handle is closed; name is not used.
HANDLE CreateFileMapping(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect, DWORD sizeHigh,
                         DWORD sizeLow, LPCWSTR name);
// A read-only view of the mapping from the offset; bytes 0 maps to the end. Only FILE_MAP_READ. NULL on
// failure (ERROR_INVALID_PARAMETER for a range outside the mapping). Any offset is accepted. A view stays
// valid until it is unmapped, also after its mapping handle is closed.
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, size_t bytes);
// Unmaps a view that MapViewOfFile gave. FALSE (ERROR_INVALID_ADDRESS) for any other address.
BOOL UnmapViewOfFile(LPCVOID address);

// ---- Debug output ------------------------------------------------------------------------------

// Writes the text to standard error, converted to UTF-8, only when QUELLAR_DEBUG is set in the environment.
void OutputDebugString(LPCWSTR text);

// ---- Registry ----------------------------------------------------------------------------------

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000UL)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001UL)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002UL)
#define HKEY_USERS ((HKEY)(ULONG_PTR)0x80000003UL)

typedef DWORD REGSAM;
typedef HKEY* PHKEY;
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F
#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L
#define REG_NONE 0
#define REG_SZ 1
#define REG_BINARY 3
#define REG_DWORD 4

// The registry lives in one file, "registry.reg" in the config folder, in the .reg text form. Every
// function answers an error code (ERROR_SUCCESS on success) and never raises. Key and value names are
// compared ignoring case. As on the handheld, the access mask is not checked. Without a config folder the
// registry lives in memory only.
LONG RegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                    LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
// Reads a value: type into *type, data into data when given (size in *dataSize; ERROR_MORE_DATA and
// the needed size when it is too small). ERROR_FILE_NOT_FOUND for a missing value.
LONG RegQueryValueEx(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
// Writes a value and saves the registry file at once (atomically: temporary file, flush, rename).
LONG RegSetValueEx(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LONG RegCloseKey(HKEY key);

// ---- Code pages and strings --------------------------------------------------------------------

#define CP_ACP 0
#define CP_UTF8 65001
#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_ERR_INVALID_CHARS 0x00000080

// Converts 8-bit text to UTF-16: CP_UTF8, or CP_ACP / 1251 (Windows-1251, the default code page; its
// unassigned byte 0x98 becomes U+FFFD and counts as invalid).
// count -1 means NUL-terminated (the NUL is converted and counted). With outSize 0 it answers the
// length needed; otherwise the units written, or 0 (ERROR_INSUFFICIENT_BUFFER) when they do not fit.
// Invalid UTF-8 becomes U+FFFD, or fails with ERROR_NO_UNICODE_TRANSLATION under MB_ERR_INVALID_CHARS.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int count, LPWSTR out, int outSize);
// UTF-16 to 8-bit text: CP_UTF8 only. Same size rules; an unpaired surrogate becomes U+FFFD, or fails
// with ERROR_NO_UNICODE_TRANSLATION under WC_ERR_INVALID_CHARS. defaultChar and usedDefault must be NULL.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int count, LPSTR out, int outSize,
                        LPCSTR defaultChar, BOOL* usedDefault);

// Case-insensitive comparison of NUL-terminated wide strings, folding Latin (with Latin-1 and Latin
// Extended-A letters) and Cyrillic: <0, 0 or >0 by the small-letter forms. A null string is less than
// any other and equal to null.
int _wcsicmp(LPCWSTR a, LPCWSTR b);
// The same over at most n units.
int _wcsnicmp(LPCWSTR a, LPCWSTR b, size_t n);
// Length of a NUL-terminated wide string.
size_t wcslen16(LPCWSTR s);

// Formats into buffer, which holds size characters: the text is cut at size - 1 characters and always
// ends with a NUL (nothing is written when size is 0). Conversions: %d and %i (int), %u, %x and %X
// (unsigned int), %c (a character, passed as int), %s (a wide string; null writes "(null)") and %%,
// each with the flags '-' (left-align) and '0' (pad with zeros), a width and a precision (the least
// digits of a number, the most characters of a string). An unknown conversion is written as it stands.
// Answers the characters written without the NUL.
int wsprintf(LPWSTR buffer, size_t size, LPCWSTR format, ...);

// Milliseconds since the device started (the display's clock: virtual when headless).
DWORD GetTickCount();

// ---- Kiosk operation ---------------------------------------------------------------------------

// When the last stylus or key input reached the device, on GetTickCount's clock.
struct LASTINPUTINFO {
  UINT cbSize;
  DWORD dwTime;
};
typedef LASTINPUTINFO* PLASTINPUTINFO;
// Fills dwTime (0 before any input). FALSE when info is null or its cbSize is wrong.
BOOL GetLastInputInfo(PLASTINPUTINFO info);

// How the device is operated: as a kiosk (the device option --kiosk), and after how many seconds
// without input a kiosk returns to its start state (--idle).
struct KIOSKINFO {
  UINT cbSize;
  BOOL fKiosk;
  DWORD dwIdleSeconds;  // 0 when not a kiosk
  BOOL fNewContent;     // the kiosk was told of new content (SIGHUP) since it started
};
typedef KIOSKINFO* PKIOSKINFO;
// FALSE when info is null or its cbSize is wrong.
BOOL GetKioskInfo(PKIOSKINFO info);
// A kiosk's restart: once the program's message loop has ended, the device runs the same executable
// again with the same arguments, on the content its folder names then. FALSE when not a kiosk.
BOOL RestartKiosk();
