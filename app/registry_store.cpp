/*
 * Carries out registry operations so that no key handle outlives the call that opened it. OpenKey
 * opens in its constructor and closes in its destructor, which covers the early returns; createKey
 * closes its own handle. Failures come back as false or 0, without an error code.
 */
#include "app/registry_store.h"

namespace {

// Standard write rights, set value and create subkey: what the key is always opened with.
constexpr REGSAM kAccess = KEY_WRITE;

// The key, opened for the scope of one operation.
class OpenKey {
 public:
  OpenKey(HKEY root, LPCWSTR path) {
    if (RegOpenKeyEx(root, path, 0, kAccess, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ~OpenKey() {
    if (key_) RegCloseKey(key_);
  }
  // A copy would close the same handle twice.
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;

  explicit operator bool() const { return key_ != nullptr; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

RegistryStore& RegistryStore::instance() {
  static RegistryStore store;
  return store;
}

bool RegistryStore::keyExists(HKEY root, LPCWSTR path) const {
  return bool(OpenKey(root, path));
}

bool RegistryStore::createKey(HKEY root, LPCWSTR path) const {
  HKEY key = nullptr;
  DWORD disposition = 0;
  // An existing key is opened instead and also counts as success; the disposition, which would
  // tell the two apart, is dropped.
  if (RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, kAccess, nullptr, &key, &disposition) !=
      ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

bool RegistryStore::valueExists(HKEY root, LPCWSTR path, LPCWSTR name) const {
  OpenKey key(root, path);
  return key && RegQueryValueEx(key.get(), name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// A stored 0 and a failed read look the same; valueExists can tell a missing value from a stored
// 0.
uint32_t RegistryStore::readDword(HKEY root, LPCWSTR path, LPCWSTR name) const {
  OpenKey key(root, path);
  if (!key) return 0;
  uint32_t value = 0;
  DWORD type = REG_DWORD, size = sizeof value;
  if (RegQueryValueEx(key.get(), name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) !=
      ERROR_SUCCESS)
    return 0;
  return value;
}

bool RegistryStore::writeDword(HKEY root, LPCWSTR path, LPCWSTR name, uint32_t value) const {
  OpenKey key(root, path);
  return key && RegSetValueEx(key.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                              sizeof value) == ERROR_SUCCESS;
}
