// The editor's command line.
#include "editor/CommandLine.h"

#include <iterator>

namespace orvel {
namespace {

// The options every Qt program takes, which the application object reads and takes out of
// the command line; the line is read before that object exists, so they are known here.
struct QtOption {
  const char* name;  // without its leading "-"; Qt takes "--name" as well
  // True when the option needs a value, given either after "=" in the same argument or as the next
  // argument.
  bool takesValue;
};
constexpr QtOption kQtOptions[] = {{"platform", true},
                                   {"platformpluginpath", true},
                                   {"platformtheme", true},
                                   {"plugin", true},
                                   {"qwindowgeometry", true},
                                   {"qwindowicon", true},
                                   {"qwindowtitle", true},
                                   {"geometry", true},
                                   {"title", true},
                                   {"icon", true},
                                   {"session", true},
                                   {"display", true},
                                   {"name", true},
                                   {"visual", true},
                                   {"style", true},
                                   {"stylesheet", true},
                                   {"reverse", false},
                                   {"testability", false},
                                   {"nograb", false},
                                   {"dograb", false},
                                   {"sync", false},
                                   {"widgetcount", false}};

// The Qt option `arg` names ("-style", "--style", "-style=fusion"), or none.
const QtOption* QtOptionOf(const QString& arg, bool* valueGiven) {
  // One or two dashes are cut, so "---style" keeps a dash and matches nothing in the table.
  QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
  // The position is counted after the dashes are cut: "-style=fusion" becomes "style=fusion", eq
  // is 5 and the name is cut to "style". "-style=" counts as a given value too, though it is
  // empty.
  const qsizetype eq = name.indexOf(QLatin1Char('='));
  *valueGiven = eq >= 0;
  if (eq >= 0) name.truncate(eq);
  // The match is exact and case-sensitive. A flag written with a value, such as "-reverse=1",
  // matches no row and so ends up refused as unknown.
  for (const QtOption& o : kQtOptions)
    if (name == QLatin1String(o.name) && (o.takesValue || eq < 0)) return &o;
  return nullptr;
}

}  // namespace

EditorCommandLine ReadEditorCommandLine(const QStringList& args) {
  EditorCommandLine line;
  QStringList files;
  bool optionsEnd = false;
  // Keeps the first complaint only. Reading goes on after it, because a later --help or --version
  // still has to win.
  auto refuse = [&line](const QString& message) {
    if (line.message.isEmpty()) line.message = message;
  };
  for (auto it = args.begin(); it != args.end(); ++it) {
    const QString& a = *it;
    // A help or version word standing as an option's value is not seen here: in "-style --help"
    // the second word is stepped over.
    if (!optionsEnd && (a == QLatin1String("--help") || a == QLatin1String("-h")))
      return {EditorCommandLine::Action::Help, {}, {}};
    if (!optionsEnd && a == QLatin1String("--version"))
      return {EditorCommandLine::Action::Version, {}, {}};
    if (!optionsEnd && a == QLatin1String("--")) {
      // Only the first "--" is dropped; a second one is taken as a file name.
      optionsEnd = true;
    } else if (!optionsEnd && a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
      bool valueGiven = false;
      // For "-style fusion a.3dx" the step over "fusion" makes "a.3dx" the file. The check for a
      // following argument comes first, so the loop's own increment cannot run past the end.
      const QtOption* qt = QtOptionOf(a, &valueGiven);
      if (!qt)
        refuse(QStringLiteral("unknown option \"%1\"").arg(a));
      else if (qt->takesValue && !valueGiven && std::next(it) == args.end())
        refuse(QStringLiteral("option \"%1\" needs a value").arg(a));
      else if (qt->takesValue && !valueGiven)
        ++it;  // its value, which Qt reads
    } else {
      files << a;
    }
  }
  // A refusal leaves the file empty, even when one was named.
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
      "  --             Take what follows as a file name, even if it starts with \"-\".\n"
      "\n"
      "Qt's own options (-platform NAME, -display DISPLAY, -style STYLE, -reverse …)\n"
      "are passed to Qt.\n");
}

// ORVEL_VERSION must be a string literal, since it is joined to its neighbours at compile time.
QString EditorVersion() { return QStringLiteral("orvel " ORVEL_VERSION "\n"); }

}  // namespace orvel
