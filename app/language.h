// Applying a language: the stored setting, the language's texts and events, both menus, the soft key
// and every caption that comes from the string table.
#pragma once

// Applies AppState::language. Runs at the end of the layout and for each switch to another language.
void applyLanguage();
