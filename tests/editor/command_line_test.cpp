// The editor's command line: the arguments read, and the program answering --help,
// -h and --version on standard output without a window, and refusing unknown options.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "editor/CommandLine.h"

using namespace orvel;
using Action = EditorCommandLine::Action;

namespace {

// Checks the command line at two levels. A table of argument lists goes straight through
// ReadEditorCommandLine, each row giving the action and file expected; then RunEditor starts the
// built program as a child process and its exit code and both output streams are compared.
struct LineCase {
  const char* name;
  QStringList args;
  Action action;
  // Compared for every action, so a row that ends in help or refusal also demands that no file is
  // reported, even where one was typed.
  QString file;
};

TEST(EditorCommandLineTest, ReadsTheFileTheHelpTheVersionAndRefusesOtherOptions) {
  // The first plain argument is the file, and after -- everything is plain. Help wins even over an
  // earlier unknown option. A Qt option that takes a value uses up the next argument: in
  // "-platform xcb scene.3dx" the file is scene.3dx, not xcb, and with nothing after -platform the
  // line is refused.
  const LineCase cases[] = {
      {"nothing", {}, Action::Run, {}},
      {"a file", {"scene.3dx"}, Action::Run, "scene.3dx"},
      {"the first of two files", {"a.3dx", "b.3dx"}, Action::Run, "a.3dx"},
      {"a file starting with - after --", {"--", "-odd.3dx"}, Action::Run, "-odd.3dx"},
      {"a lone -", {"-"}, Action::Run, "-"},
      {"--help", {"--help"}, Action::Help, {}},
      {"-h", {"-h"}, Action::Help, {}},
      {"--help after a file", {"scene.3dx", "--help"}, Action::Help, {}},
      {"--help after an unknown option", {"--frob", "-h"}, Action::Help, {}},
      {"--version", {"--version"}, Action::Version, {}},
      {"an unknown long option", {"--frob"}, Action::Refuse, {}},
      {"an unknown short option", {"-x", "scene.3dx"}, Action::Refuse, {}},
      {"--help as a file after --", {"--", "--help"}, Action::Run, "--help"},
      {"Qt's option and its value", {"-platform", "xcb", "scene.3dx"}, Action::Run, "scene.3dx"},
      {"Qt's option in its long form", {"--style", "fusion", "a.3dx"}, Action::Run, "a.3dx"},
      {"Qt's option with =", {"-style=fusion", "a.3dx"}, Action::Run, "a.3dx"},
      {"Qt's flag", {"-reverse", "a.3dx"}, Action::Run, "a.3dx"},
      {"a value that looks like a file is Qt's", {"-display", ":1"}, Action::Run, {}},
      {"Qt's option without its value", {"a.3dx", "-platform"}, Action::Refuse, {}},
      {"Qt's flag given a value", {"-reverse=yes"}, Action::Refuse, {}},
      {"a near miss of Qt's option", {"-platforms", "xcb"}, Action::Refuse, {}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const EditorCommandLine line = ReadEditorCommandLine(c.args);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.file, c.file);
    // One comparison covers both directions: a refusal must carry a message and any other action
    // must not.
    EXPECT_EQ(line.message.isEmpty(), c.action != Action::Refuse);
  }
  EXPECT_TRUE(ReadEditorCommandLine({"--frob"}).message.contains("--frob"));
}

struct ProgramRun {
  // Stays -1 when the program does not finish normally, which matches none of the expected codes.
  int exitCode = -1;
  QString out, err;
};

// The editor program with `args`; `display` false runs it with no display at all.
ProgramRun RunEditor(const QStringList& args, bool display) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Both variables go in either case, so the desktop the tests run on is never used. Without a
  // display QT_QPA_PLATFORM is removed as well, since an inherited value such as offscreen would
  // let Qt start after all.
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  if (display)
    env.insert("QT_QPA_PLATFORM", "offscreen");
  else
    env.remove("QT_QPA_PLATFORM");
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(ORVEL_EDITOR_PROGRAM), args);
  ProgramRun r;
  // Also false when the program could not be started. The kill and second wait end a hung child
  // before its QProcess is destroyed.
  if (!p.waitForFinished(20000)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  // exitCode means something only after a normal exit, so a crash is reported as -1.
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
  r.err = QString::fromLocal8Bit(p.readAllStandardError());
  return r;
}

TEST(EditorCommandLineTest, HelpAndVersionPrintOnStandardOutputWithoutADisplay) {
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    const ProgramRun r = RunEditor({option}, false);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.startsWith("Usage: orvel")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("--version"));
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
  }
  const ProgramRun v = RunEditor({"--version"}, false);
  EXPECT_EQ(v.exitCode, 0);
  // The literals join into one, and the whole output must match: the name, the version and a
  // single line end.
  EXPECT_EQ(v.out, QStringLiteral("orvel " ORVEL_VERSION "\n"));
  EXPECT_TRUE(v.err.isEmpty()) << v.err.toStdString();
}

TEST(EditorCommandLineTest, AnUnknownOptionIsRefusedWithTheUsageWithAndWithoutADisplay) {
  for (bool display : {true, false}) {
    SCOPED_TRACE(display ? "with a display" : "without a display");
    const ProgramRun r = RunEditor({"--frobnicate"}, display);
    // Differs from the 0 of an answered option, so a calling script can tell a refusal from help.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.err.startsWith("orvel: unknown option \"--frobnicate\"\n"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Usage: orvel"));
    EXPECT_FALSE(r.err.contains("connect")) << r.err.toStdString();  // no Qt start-up fault
  }
}

}  // namespace
