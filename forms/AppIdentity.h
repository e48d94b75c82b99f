// How the desktop knows both programs: the window icon drawn from the project's own icon,
// and the desktop entry that the running program belongs to.
#pragma once

#include <QIcon>

class QGuiApplication;

namespace orvel {

// The screensaver's desktop entry (without ".desktop"); the editor's is named after the
// AppStream id the build is given (ORVEL_APP_ID).
inline constexpr const char kSaverDesktopName[] = "orvel-screensaver";

// The project's icon at every size it is built in; null when the program was linked
// without the icon's resources.
QIcon AppIcon();

// Sets the window icon of every window of `app` and its desktop file name.
void InstallAppIdentity(QGuiApplication& app, const char* desktopName);

}  // namespace orvel
