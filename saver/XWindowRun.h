// The screensaver inside an X screen saver host: the scene spun as in run mode, drawn into
// the host's window until the host ends the program with SIGTERM or SIGINT.
#pragma once

#include <string>

#include "saver/XOptions.h"

namespace orvel::saver {

// Needs a QCoreApplication (for the stored settings and the program's folder). Returns the
// exit status: 0 after SIGTERM or SIGINT or when the window goes away (its owner destroyed
// it), 1 when the scene named by -scene cannot be read or the window cannot be drawn into
// (the reason goes to stderr, led by `program`, the name the program was started by). A frame still
// being drawn when the signal comes is cut short, so the program always ends within a second.
// Without stored settings the scene spins by kHostDefaultSpeed degrees a frame about z (the
// default of the hack's settings description); -speed and -axes override either.
int RunInXWindow(const XRunOptions& options, const std::string& program);

inline constexpr float kHostDefaultSpeed = 1.0f;

}  // namespace orvel::saver
