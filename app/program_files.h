// The data files beside the executable, found from the executable's own path.
#pragma once

#include <string>

// The executable's directory in device form, up to and including its last backslash.
std::u16string programDirectory();
// The language's file code: "ru", "en" or "ge"; Russian for any other value.
const char16_t* languageFileCode(int language);

// directory + "\resources.dat": the image store.
std::u16string imageStorePath();
// directory + "data\lang." + code: the language's string table.
std::u16string languageFilePath(int language);
// directory + "data\events." + code: the language's places and events.
std::u16string eventsFilePath(int language);
// directory + "\data.map": the map picture.
std::u16string mapFilePath();
