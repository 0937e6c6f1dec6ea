// LayoutVersion.h - whether the saved window layout still fits this program.
#pragma once
// Whether the saved window layout still fits this program: same layout version, same language and
// no reset asked for. A layout that does not fit is dropped once and the new version recorded.

#include <string>

class Profile;

constexpr int kCurrentLayoutVersion = 24;
constexpr int kResetLayoutMarker = 0x12345678;

bool IsLayoutCurrent(Profile& profile, const std::string& languageName);
// Start-up: a layout that is not current loses its saved workspace; true when it was kept.
bool KeepOrDiscardWorkspace(Profile& profile, const std::string& languageName);
