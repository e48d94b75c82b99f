// The editor's command line: a scene file to open, or --help, -h and --version.
#pragma once

#include <QString>
#include <QStringList>

namespace orvel {

struct EditorCommandLine {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  QString file;     // Run: the scene file to open, empty for none
  QString message;  // Refuse: what was wrong
};

// Reads the arguments after the program's name. --help and -h ask for the usage text,
// --version for the version; either wins over anything else given. Any other argument
// that starts with "-" is refused, unless it is one of Qt's own options (left, with its
// value, to the application object) or follows "--" (a file whose name starts with "-").
// The first other argument is the file; later ones are not used. Read before the
// application object exists, so it answers the same with and without a display.
EditorCommandLine ReadEditorCommandLine(const QStringList& args);

// The usage text, ending with a line feed.
QString EditorUsage();
// "orvel VERSION", ending with a line feed.
QString EditorVersion();

}  // namespace orvel
