// The editor's command line.
#include "editor/CommandLine.h"

namespace orvel {

EditorCommandLine ReadEditorCommandLine(const QStringList& args) {
  EditorCommandLine line;
  QStringList files;
  bool optionsEnd = false;
  for (const QString& a : args) {
    if (!optionsEnd && (a == QLatin1String("--help") || a == QLatin1String("-h")))
      return {EditorCommandLine::Action::Help, {}, {}};
    if (!optionsEnd && a == QLatin1String("--version"))
      return {EditorCommandLine::Action::Version, {}, {}};
    if (!optionsEnd && a == QLatin1String("--")) {
      optionsEnd = true;
    } else if (!optionsEnd && a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
      if (line.message.isEmpty()) line.message = QStringLiteral("unknown option \"%1\"").arg(a);
    } else {
      files << a;
    }
  }
  if (!line.message.isEmpty()) {
    line.action = EditorCommandLine::Action::Refuse;
    return line;
  }
  if (!files.isEmpty()) line.file = files.first();
  return line;
}

QString EditorUsage() {
  return QStringLiteral(
      "Usage: orvel [FILE.3dx]\n"
      "The 3D scene editor; opens FILE.3dx when given.\n"
      "\n"
      "  -h, --help     Show this help and exit.\n"
      "  --version      Show the version and exit.\n"
      "  --             Take what follows as a file name, even if it starts with \"-\".\n");
}

QString EditorVersion() { return QStringLiteral("orvel " ORVEL_VERSION "\n"); }

}  // namespace orvel
