// Pure rules of the screensaver: command-line mode, speed text, spin step, settings
// texts and the case-insensitive search for the scene file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvel::saver {

enum class SaverMode { kNone, kSettings, kRun };

// Only the second character counts, case-sensitively: 'c' settings, 's' run.
SaverMode CommandMode(std::string_view commandLine);

// The arguments after the program name joined by single blanks.
std::string JoinArguments(int argc, const char* const* argv);

// The speed shown for a scroll-bar value in tenths: " 1.5", " .5", " 2", " 0".
std::string SpeedText(int value);

// The scroll-bar value for a speed: speed x 10 rounded, halves to the even neighbour,
// kept inside the bar's range 0..32767.
int SpeedBarValue(float speed);

// One frame's spin: angle + speed in single precision; exactly 300000 goes back to 0.
float SpinStep(float angle, float speed);

// A setting value as stored: the Single's shortest text with the user's separator.
std::string SettingText(float v, char sep);

// A stored setting read back; a text that is not a number reads as 0.
float SettingValue(std::string_view text, char sep);

// The file in `dir` whose name matches `name` ignoring ASCII case; an exact match wins.
// Only regular files (or links to them) count.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& dir,
                                                    std::string_view name);

// The scene to show: "Basa.dll" in `programDir`, else the scene the editor exported into
// the user's data folder.
std::optional<std::filesystem::path> FindSceneFile(const std::filesystem::path& programDir);

}  // namespace orvel::saver
