#pragma once
// The note across the top of the screen after a damaged save was replaced at start: which backup
// came back and from when, or that none could be used. A tap or 20 seconds dismiss it.
#include <string>

// Shows the note (creating it on first use); without a UI root nothing happens.
void ShowSaveNotice(const std::string& text);
// The note's text for the outcome of the last store opening; empty when the store opened as it was.
std::string SaveNoticeText();

inline constexpr float kSaveNoticeSeconds = 20.f;
