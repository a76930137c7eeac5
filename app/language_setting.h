// The stored language: one 32-bit registry value, read once at start-up and written when the layout
// applies it and after each switch, once the switch's frame is shown. It is the only thing the
// program writes.
#pragma once

// Sets AppState::language from the stored value: unchanged (Russian at start-up) when there is none,
// English when it is out of range. Creates the key when it is missing.
void loadLanguageSetting();
// Writes AppState::language, except on a kiosk; a failed write is ignored and leaves the old value.
void saveLanguageSetting();
