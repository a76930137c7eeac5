// Modules and their resources: resource-only module files loaded as data, the executable's own
// resources, and the shell's loader of picture resources.
#pragma once

#include "platform/win_types.h"

// Loads a resource-only module file (a device path) as data: its code, if any, never runs. Loading the
// same file twice gives two handles. NULL on failure (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,
// ERROR_ACCESS_DENIED, or ERROR_BAD_EXE_FORMAT for a file that is not a module with resources).
HMODULE LoadLibrary(LPCWSTR path);
// Unloads a module from LoadLibrary; its resource handles and data become invalid. FALSE
// (ERROR_INVALID_HANDLE) for anything else.
BOOL FreeLibrary(HMODULE module);

// Finds a resource: name and type are MAKEINTRESOURCE(id), "#id" or a string; the first language is
// taken. module NULL means the executable. NULL on failure (ERROR_INVALID_HANDLE,
// ERROR_RESOURCE_TYPE_NOT_FOUND, ERROR_RESOURCE_NAME_NOT_FOUND, ERROR_RESOURCE_DATA_NOT_FOUND).
HRSRC FindResource(HMODULE module, LPCWSTR name, LPCWSTR type);
// The resource's data handle; NULL for a resource handle of another or an unloaded module.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// The first byte of the resource's data (read-only); NULL for a handle LoadResource did not give.
LPVOID LockResource(HGLOBAL data);
// The resource's size in bytes; 0 on failure.
DWORD SizeofResource(HMODULE module, HRSRC resource);

typedef BOOL (*ENUMRESNAMEPROC)(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param);
// Calls back once per name of the type (MAKEINTRESOURCE(id) or a string), in directory order, until
// the callback answers FALSE. FALSE when the module or type is not found (last error as FindResource).
BOOL EnumResourceNames(HMODULE module, LPCWSTR type, ENUMRESNAMEPROC callback, LONG_PTR param);

// The shell's picture loader: resource id of type "GIF" holding a PNG, GIF, JPEG or BMP file, decoded
// into a new 24-bit bitmap that the caller frees with DeleteObject. NULL when the resource is missing
// or its picture cannot be decoded.
HBITMAP SHLoadImageResource(HINSTANCE module, UINT id);
