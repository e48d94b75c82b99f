// orvel-scene: prints scene files as JSON, builds scene files from JSON, renders them.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "scene/ErrnoText.h"
#include "scene/SceneCodec.h"
#include "scene/SceneFile.h"
#include "tools/CommandErrors.h"
#include "tools/ExitCodes.h"
#include "tools/ExportCommand.h"
#include "tools/OutputFile.h"
#include "tools/RenderCommand.h"
#include "tools/SceneJson.h"
#include "tools/ThumbnailCommand.h"
#include "tools/TurntableCommand.h"

namespace {

namespace fs = std::filesystem;

using orvel::tool::kExitBadInput;
using orvel::tool::kExitOk;
using orvel::tool::kExitUsage;
using orvel::tool::kExitWrite;

// Printed as it stands for -h, --help and a bare "help", and nothing ties it to the code: a
// command added to kCommands, or a changed limit or exit status, has to be edited here too. The
// raw string ends at the first closing parenthesis followed directly by a double quote, so that
// pair cannot occur inside the text.
constexpr const char kUsage[] = R"(Usage: orvel-scene COMMAND ARGUMENTS...

Commands:
  dump FILE         Print the scene file FILE as JSON on standard output.
  build JSON OUT    Write the scene file OUT from the JSON file JSON ("-" reads
                    standard input).
  render ...        Draw a scene file into a BMP or PNG picture (if this build
                    has it); see "orvel-scene render --help".
  thumbnail ...     Draw a small PNG picture of a scene file for file
                    managers; see "orvel-scene thumbnail --help".
  turntable ...     Write the screensaver's spin of a scene file as an animation
                    (WebP, GIF, PNG frames, MP4 or WebM); see
                    "orvel-scene turntable --help".
  export ...        Write the scene's objects as a glTF, OBJ, STL, PLY or 3MF
                    mesh file; see "orvel-scene export --help".
  help [COMMAND]    Show this help, or COMMAND's (as "COMMAND --help").
  -h, --help        Show this help.
  --version         Show the version.

The JSON is one object: "Signature" (3 characters), then the nine tables in
file order (SphereTable, ConeTable, BoxTable, CubeTable, TorusTable, TextTable,
CylinderTable, IcosahedronTable, TetrahedronTable), each an object of its
fields in file order, each field an array of its 51 slot values. dump writes
one field per line. Singles are numbers in the shortest form that reads back
to the same value; negative zero is -0.0 (a bare -0 reads as 0). NaN and the
infinities are the strings "NaN", "Infinity" and "-Infinity"; build makes every
"NaN" the one quiet NaN, so a file round-trips bit for bit except for the
payload of a NaN. Integers (Wire) and Longs (Rings, TextColor) are whole
numbers in their range. Texts and the signature are UTF-8 strings, stored as
Windows-1251.

build accepts tables, fields and the signature in any order. One that is left
out is zero (empty texts; the signature becomes three zero bytes). It refuses,
with a one-line message and without touching OUT: malformed JSON, an unknown
or repeated table or field, a value of the wrong type, an array that does not
hold 51 values, a value outside its type's range, a character that
Windows-1251 lacks, a signature that is not 3 characters, and texts that take
more than 102 bytes together. OUT is replaced as a whole by exactly the 28053
bytes of the record (through a temporary file beside it); unlike Save in the
editor, no bytes of an older file after the record are kept.

Exit status:
  0  success
  1  bad input: a file that is missing, unreadable or not a scene file, or
     JSON that build refuses
  2  usage error: unknown command or wrong arguments
  3  an output cannot be written (OUT, its folder, or standard output)
  4  render, thumbnail and turntable only: no GL context to draw with
)";

constexpr std::string_view kProgram = "orvel-scene";

// Callers return the result straight away as the command's exit status, so a failure ends the
// command there.
int Fail(int code, const std::string& message) {
  return orvel::tool::FailWith(kProgram, code, message);
}
int UsageError(const std::string& message) { return orvel::tool::UsageOf(kProgram, message); }

// The most JSON build reads: a scene's JSON is a few hundred kilobytes at most, and an
// endless input (/dev/zero, a pipe that never ends) stops here instead of filling memory.
constexpr size_t kMaxJsonBytes = size_t(64) << 20;

// Reads a whole file, or standard input for "-", up to `limit` bytes.
orvel::Result<std::string> ReadText(const std::string& path, size_t limit) {
  // Only the exact word "-" means standard input; a file of that name can be given as "./-".
  // Binary mode keeps the bytes unchanged where text mode would translate line ends.
  std::FILE* f = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (!f) return orvel::Result<std::string>::Fail(orvel::ErrnoText(errno));
  std::string text;
  char buf[65536];
  size_t n;
  // A count of 0 means either the end of the input or a read error; ferror after the loop tells
  // them apart. A short count is still kept.
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    // Tested before the append, so text never grows past the limit. Exactly `limit` bytes pass:
    // with 64 << 20 that is 67108864 bytes, and one more fails with a message saying 64 MB.
    if (text.size() + n > limit) {
      if (f != stdin) std::fclose(f);
      return orvel::Result<std::string>::Fail("more than " + std::to_string(limit >> 20) +
                                              " MB of JSON; a scene's JSON is far smaller");
    }
    text.append(buf, n);
  }
  // The error flag and errno are taken before fclose, which ends the stream's life and may change
  // errno.
  const bool bad = std::ferror(f);
  const int err = errno;
  if (f != stdin) std::fclose(f);
  // EIO stands in when errno is 0, so that the message still names an error.
  if (bad) return orvel::Result<std::string>::Fail(orvel::ErrnoText(err ? err : EIO));
  return text;
}

// The whole text is made before anything is written, so a scene file that cannot be read leaves
// standard output empty.
int Dump(const std::string& path) {
  auto scene = orvel::ReadSceneFile(path);
  if (!scene) return Fail(kExitBadInput, path + ": " + scene.error());
  const std::string text = orvel::SceneToJson(scene.value());
  // Cleared so that a value left by the earlier file reading is not reported as the cause of a
  // failed write.
  errno = 0;
  // fwrite may only fill the stream's buffer; the flush brings out a full disk or a closed pipe
  // while the exit status can still tell of it.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
    return Fail(kExitWrite, "standard output: " + orvel::ErrnoText(errno ? errno : EIO));
  return kExitOk;
}

// Declared ahead because kCommands takes the addresses of both functions, which are defined
// further down.
int DumpCommand(const std::vector<std::string>& args);
int BuildCommand(const std::vector<std::string>& args);

// The commands, each given the words after its name.
struct Command {
  std::string_view name;
  // Returns the exit status of the process. It must accept a lone "--help", which is what main
  // passes for "help COMMAND".
  int (*run)(const std::vector<std::string>& args);
};
// One row serves both running a command and "help COMMAND". "help" itself has no row, as main
// handles it first, so "help help" is a usage error.
constexpr Command kCommands[] = {
    {"dump", DumpCommand},
    {"build", BuildCommand},
    {"render", RunRenderCommand},
    {"thumbnail", RunThumbnailCommand},
    {"turntable", RunTurntableCommand},
    {"export", RunExportCommand},
};

// Matches the whole name, case included. The pointer leads into the constant table and stays valid
// for the whole run; an unknown name gives nullptr.
const Command* CommandOf(std::string_view name) {
  for (const Command& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

bool IsHelp(const std::string& word) { return word == "-h" || word == "--help"; }

// Each step that can refuse the input comes before ReplaceFile, so refused JSON leaves outPath
// untouched. Failures up to that point give kExitBadInput, and only the write itself gives
// kExitWrite.
int Build(const std::string& jsonPath, const std::string& outPath) {
  auto text = ReadText(jsonPath, kMaxJsonBytes);
  if (!text) return Fail(kExitBadInput, jsonPath + ": " + text.error());
  auto scene = orvel::SceneFromJson(text.value());
  if (!scene) return Fail(kExitBadInput, scene.error());
  auto bytes = orvel::EncodeScene(scene.value());
  if (!bytes) return Fail(kExitBadInput, bytes.error());
  const orvel::Status written = orvel::tool::ReplaceFile(outPath, bytes.value());
  if (!written) return Fail(kExitWrite, "cannot write \"" + outPath + "\": " + written.error());
  return kExitOk;
}

constexpr const char kDumpHelp[] = R"(Usage: orvel-scene dump FILE
Print the scene file FILE as JSON on standard output, one field per line.
See "orvel-scene --help" for the JSON's form and the exit status.
)";

constexpr const char kBuildHelp[] = R"(Usage: orvel-scene build JSON OUT
Write the scene file OUT from the JSON file JSON ("-" reads standard input).
See "orvel-scene --help" for the JSON's form, what build refuses and the exit
status.
)";

int DumpCommand(const std::vector<std::string>& args) {
  // Help is recognised only as the sole argument, and before the word is taken for a path; a file
  // named "-h" can be given as "./-h".
  if (args.size() == 1 && IsHelp(args[0])) return orvel::tool::PrintHelp(kDumpHelp);
  if (args.size() != 1) return UsageError("dump takes one argument: FILE");
  return Dump(args[0]);
}

int BuildCommand(const std::vector<std::string>& args) {
  // Has to come before the count check, which would refuse the single word "--help".
  if (args.size() == 1 && IsHelp(args[0])) return orvel::tool::PrintHelp(kBuildHelp);
  if (args.size() != 2) return UsageError("build takes two arguments: JSON OUT");
  return Build(args[0], args[1]);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Must come before args[0] is read below.
  if (args.empty()) return UsageError("no command given");
  const std::string& command = args[0];
  if (IsHelp(command)) return orvel::tool::PrintHelp(kUsage);
  // The text is joined from adjacent literals, so ORVEL_VERSION has to be a macro that expands to
  // a string literal.
  if (command == "--version") return orvel::tool::PrintHelp("orvel-scene " ORVEL_VERSION "\n");
  if (command == "help") {
    // "help COMMAND" is "COMMAND --help"; "help" alone is the tool's own help.
    if (args.size() == 1) return orvel::tool::PrintHelp(kUsage);
    if (args.size() > 2) return UsageError("help takes one argument: COMMAND");
    const Command* c = CommandOf(args[1]);
    if (!c) return UsageError("unknown command \"" + args[1] + "\"");
    // For example, "help dump" calls DumpCommand with {"--help"}, which prints kDumpHelp.
    return c->run({"--help"});
  }
  // The command's own name is dropped: "build a.json out" passes {"a.json", "out"}. The list may
  // be empty, so each command checks its own argument count.
  if (const Command* c = CommandOf(command))
    return c->run(std::vector<std::string>(args.begin() + 1, args.end()));
  return UsageError("unknown command \"" + command + "\"");
}
