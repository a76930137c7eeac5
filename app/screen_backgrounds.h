// The background of each screen, composed from the image store into AppState::screenSurface. The main
// window's paint only copies that surface; the controls paint themselves over it.
#pragma once

#include "app/app_state.h"
#include "platform/win_types.h"

// Composes the screen's background for the current language; the surface is left out of drawing state.
void composeBackground(HWND mainWindow, ScreenId screen);
// Gives the screens' pictures back to the image cache; they are held from their first use on.
void releaseScreenPictures();
// Makes the screen surface a copy of the picture at its size. Without the picture the surface becomes
// the client area in black, so that no earlier screen shows through.
void fillSurfaceWithImage(HWND mainWindow, int imageId);
