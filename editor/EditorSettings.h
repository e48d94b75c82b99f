// The editor's own user settings (organisation and application "orvel"): recent files and
// the export dialogs' remembered choices.
#pragma once

#include <QSettings>

namespace orvel {

inline QSettings EditorSettings() {
  return QSettings(QSettings::UserScope, QStringLiteral("orvel"), QStringLiteral("orvel"));
}

}  // namespace orvel
