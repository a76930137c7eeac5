/*
 * Moves the language between AppState and one registry value. Both directions make sure the key
 * exists first, so a first run leaves the key behind even when no value has been written.
 */
#include "app/language_setting.h"

#include "app/app_state.h"
#include "app/kiosk.h"
#include "app/registry_store.h"

namespace {

constexpr const char16_t* kKeyPath = u"Software\\Calvorn\\Quellar";
constexpr const char16_t* kValueName = u"Language";

void ensureKey() {
  RegistryStore& store = RegistryStore::instance();
  if (!store.keyExists(HKEY_LOCAL_MACHINE, kKeyPath)) store.createKey(HKEY_LOCAL_MACHINE, kKeyPath);
}

}  // namespace

void loadLanguageSetting() {
  ensureKey();
  RegistryStore& store = RegistryStore::instance();
  if (!store.valueExists(HKEY_LOCAL_MACHINE, kKeyPath, kValueName)) return;
  int32_t stored = int32_t(store.readDword(HKEY_LOCAL_MACHINE, kKeyPath, kValueName));
  // The signed reading catches large values too: 0xFFFFFFFF becomes -1 and, like 3, ends as 1; 0
  // to 2 pass unchanged.
  AppState::language = stored < 0 || stored > 2 ? 1 : stored;
}

// A kiosk keeps the setting it started with: a visitor's language is not the next one's.
void saveLanguageSetting() {
  if (kioskMode()) return;
  ensureKey();
  RegistryStore::instance().writeDword(HKEY_LOCAL_MACHINE, kKeyPath, kValueName,
                                       uint32_t(AppState::language));
}
