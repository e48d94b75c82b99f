// How the desktop knows both programs: the window icon drawn from the project's own icon,
// and the desktop entry that the running program belongs to.
#pragma once

#include <QIcon>

class QGuiApplication;

namespace orvel {

// The desktop entries of the installed programs (without ".desktop").
inline constexpr const char kEditorDesktopName[] = "orvel";
inline constexpr const char kSaverDesktopName[] = "orvel-screensaver";

// The project's icon at every size it is built in; null when the program was linked
// without the icon's resources.
QIcon AppIcon();

// Sets the window icon of every window of `app` and its desktop file name.
void InstallAppIdentity(QGuiApplication& app, const char* desktopName);

}  // namespace orvel
