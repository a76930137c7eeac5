// The device layer's limits, in one place. Each bounds what outside input or a faulty program can make
// the layer hold or do; past one, the function concerned fails (or coarsens, where that is said).
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// ---- The device screen and the displays (--display, --zoom) ------------------------------------
constexpr int kMinScreenSide = 16, kMaxScreenSide = 8192;  // pixels
constexpr int kMinDpi = 48, kMaxDpi = 960;
constexpr int kMaxZoom = 8;             // window pixels per device pixel (SDL)
constexpr int kMaxIdleSeconds = 86400;  // --idle: a kiosk returns to its start state at least daily

// ---- Windows and messages ----------------------------------------------------------------------
constexpr size_t kMaxPostedMessages = 10000;  // PostMessage fails beyond
constexpr size_t kMaxUpdateRects = 32;        // an update or dirty region past this becomes its bounds
constexpr int kMaxMessageLoopDepth = 64;      // nested message loops (dialogs in dialogs)
constexpr unsigned kMinTimerElapse = 10;      // milliseconds
constexpr int64_t kMaxCoordinate = int64_t(1) << 24;  // window positions and sizes are clamped to it
constexpr int64_t kMaxOrigin = int64_t(1) << 28;      // a client origin on the screen

// ---- Bitmaps, pictures and resources -----------------------------------------------------------
constexpr int64_t kMaxBitmapSide = 16384;
constexpr int64_t kMaxBitmapPixels = int64_t(256) << 20;
constexpr int64_t kMaxPicturePixels = int64_t(64) << 20;  // refused before anything is allocated
constexpr uint32_t kMaxResourceBytes = 16u << 20;         // one resource of a module
// A module file (the image store) larger than this is refused before it is read; the setting
// QUELLAR_MAX_STORE_MIB (in the environment, MiB) moves it.
constexpr uint64_t kDefaultMaxModuleBytes = uint64_t(256) << 20;
constexpr int kMaxFontHeight = 1024;  // pixels

// ---- Files and other processes -----------------------------------------------------------------
// The registry file: far more than the program's few values and any tree the text form can name.
constexpr size_t kMaxRegistryBytes = 16 << 20;
constexpr int64_t kMaxScriptBytes = 16 << 20;   // the headless display's input script
constexpr int kMaxCloseRequests = 32;           // unanswered at the end of a headless run
constexpr size_t kMaxInstanceNameUnits = 1024;  // longer class names or titles are not published
constexpr size_t kMaxRemoteWindows = 16;        // other processes' windows known at once

}  // namespace plat
