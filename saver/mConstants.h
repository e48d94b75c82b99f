// The screensaver's start procedure, its spin globals and its stored settings.
#pragma once

#include <string>

namespace orvel::saver::mConstants {

inline float SpinX = 0;  // spin axis components, 1 or 0
inline float SpinY = 0;
inline float SpinZ = 0;
inline float SpinSpeed = 0;  // degrees added to SpinAngle every frame
inline float SpinAngle = 0;  // accumulated spin in degrees

// Settings store: user scope, organisation and application "ScreenSave", group "Options".
inline constexpr const char* kSettingsName = "ScreenSave";
inline constexpr const char* kSettingsGroup = "Options";

// Reads the four settings; nothing is read while "RotatedX" is missing or empty. True
// when they were read.
bool LoadSettings();

// Writes the four globals as texts in the user's number format.
void SaveSettings();

// Start procedure: `commandLine` is the arguments after the program name joined by
// blanks. Settings mode and run mode need a QApplication; returns the exit code.
int Main(const std::string& commandLine);

// Puts the five globals back to 0 (for tests).
void ResetGlobals();

}  // namespace orvel::saver::mConstants
