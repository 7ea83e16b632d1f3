#pragma once
// The strip across the top of the screen that says progress is not being saved (the save file
// cannot be written for now). Shown and hidden by the host as the store's state changes.

// Shows (creating it on first use) or hides the strip; without a UI root nothing happens.
void ShowSaveWarning(bool show);

// The strip's text id in the string tables.
inline constexpr const char* kSaveWarningTextId = "save.notSaving";
