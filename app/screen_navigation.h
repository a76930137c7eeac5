// The screens of the main window: one shown at a time, switched by recomposing the background and
// showing and hiding the controls that were created once.
#pragma once

#include "app/app_state.h"
#include "platform/win_types.h"

// Shows the screen: its background, its controls, the soft key and the ok button; clears
// AppState::returnScreen.
void showScreen(ScreenId screen);
// Presses the day's button and fills the day list with its events (callers set AppState::currentDay).
void showDay(int day);
// AppState::highlightedPlace = placeId (-1 none), told to the map view and the mini-map; the caller
// repaints.
void highlightPlace(int32_t placeId);
// Gives the map view and the mini-map the main window's client rectangle.
void layoutMaps(HWND window);
