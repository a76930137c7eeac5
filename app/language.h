// Applying a language: the language's texts and events, both menus, the soft key and every caption
// that comes from the string table. Storing the setting is the caller's (saveLanguageSetting).
#pragma once

// Applies AppState::language. Runs at the end of the layout and for each switch to another language.
void applyLanguage();
