#pragma once
// The settings window's section for the saved game: Export writes a new file into the save folder
// and shows where; Import reads the file named there (kImportFileName in the save folder) and, on a
// second tap to confirm, replaces the game with it (the game before it goes to backups first). A
// bad file changes nothing and the section says what is wrong.
#include <string>

namespace SaveToolsSection {

inline constexpr const char* kImportFileName = "floorguard-import.json";

// Makes the settings window fill its save section with these controls (SettingsWindow::SaveSection).
void Install(const std::string& saveDir);

}  // namespace SaveToolsSection
