// RegistryStore: the few registry operations the program needs, each of which opens its key, does one
// thing and closes the key again. Every open asks for write access, also when the key is only read.
#pragma once

#include <cstdint>

#include "platform/win_system.h"

class RegistryStore {
 public:
  // The single store, made on first use and kept until the process ends.
  static RegistryStore& instance();

  // True when the key opens.
  bool keyExists(HKEY root, LPCWSTR path) const;
  // Creates the key and any missing keys above it; true on success.
  bool createKey(HKEY root, LPCWSTR path) const;
  // True when the key opens and the value can be queried.
  bool valueExists(HKEY root, LPCWSTR path, LPCWSTR name) const;
  // The value's 32 bits, whatever type it was stored with; 0 when the key does not open or the value
  // does not fit 4 bytes.
  uint32_t readDword(HKEY root, LPCWSTR path, LPCWSTR name) const;
  // Stores a 32-bit number; true on success.
  bool writeDword(HKEY root, LPCWSTR path, LPCWSTR name, uint32_t value) const;

 private:
  RegistryStore() = default;
};
