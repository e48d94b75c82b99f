// The options of an orvel-scene command as rows of one table: each row names the option,
// the value it takes, its lines of help and what it does with the value. The table both
// reads the command line and writes the options' part of the command's help, so an option
// is described once; the rows the picture commands share are made by the functions below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/PictureArgs.h"

namespace orvel::tool {

// What an option does with its value (a flag gets an empty one): nothing when it took
// the value, else the message for the wrong command line.
using OptionTake = std::function<std::optional<std::string>(const std::string& value)>;

// The kind of value an option takes, for the help and for shell completion.
enum class OptionValue { kNone, kWord, kFile };

struct OptionRow {
  std::string name;                  // "--size"
  std::string valueName;             // "WxH" in the help; empty for a flag
  OptionValue value;                 // kNone for a flag
  std::string help;                  // the help's lines, "\n" between them
  std::string missing;               // the message when the value is missing
  OptionTake take;                   // what the option does with its value
  std::vector<std::string> words{};  // the values a kWord option takes, where they are few
  std::string alias{};               // a second name ("-s"), not shown in the help
};

// One command's options, and the column at which their help texts start.
struct OptionTable {
  std::vector<OptionRow> rows;
  std::size_t helpColumn;
};

// The options' lines of the help: "  NAME VALUE", then its help from the table's column
// on (on a line of its own when the name reaches the column), one line per help line.
std::string OptionsHelp(const OptionTable& table);

// What a command line asked for, read through the table.
struct CommandLine {
  bool help = false;                    // "-h" or "--help" came before any error
  std::optional<std::string> error;     // a wrong command line: the message
  std::vector<std::string> positional;  // the arguments that are no options
};

// Reads `args` in order through `table`: "-h" or "--help" stops with help; an option of
// the table takes the next argument as its value (or none, for a flag); any other word
// starting with '-' (but "-" alone) is an unknown option; the rest are positional.
CommandLine ReadCommandLine(const std::vector<std::string>& args, const OptionTable& table);

// The rows the picture commands share.
// --size WxH, each side 1 to `maxSide`.
OptionRow SizeOption(PictureSize& size, int32_t maxSide, std::string help);
// --supersample N, 1 to kMaxSupersample.
OptionRow SupersampleOption(int32_t& supersample, std::string help);
// --model FILE.
OptionRow ModelOption(std::optional<std::string>& model, std::string help);
// --view NAME: one of the preset views' names, and `extra` (its value `extraValue`) first
// where it is given.
OptionRow ViewOption(int32_t& view, std::string help, std::string extra = {},
                     int32_t extraValue = 0);
// A flag: `set` runs when it is given.
OptionRow FlagOption(std::string name, std::function<void()> set, std::string help);

}  // namespace orvel::tool
