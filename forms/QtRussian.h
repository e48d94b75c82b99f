// Qt's own texts (file and colour dialogs, message box buttons) in Russian, like the rest
// of both programs' interface, whatever the user's locale.
#pragma once

class QCoreApplication;

namespace orvel {

// Installs Qt's Russian translation into `app`, once. False when the translation files
// are missing (Debian's qt6-translations-l10n); Qt's texts then stay English.
bool InstallQtRussian(QCoreApplication& app);

}  // namespace orvel
