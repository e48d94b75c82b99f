// Reading a command's options through its table, and writing their help.
#include "tools/CommandLine.h"

#include <utility>

#include "export/PictureFilter.h"
#include "render/PresetViews.h"
#include "tools/WholeNumber.h"

namespace orvel::tool {

// Drives both the help text and the parsing from one table of option rows. The row builders
// further down give each row a take function that checks or passes on the value, most of them
// writing through a reference to the caller's variable, so those variables must outlive the table.
// ReadCommandLine walks the arguments once, calls take as soon as an option matches, and stops at
// the first error or request for help. OptionsHelp reads the same rows but never calls take.
std::string OptionsHelp(const OptionTable& table) {
  std::string out;
  const std::string indent(table.helpColumn, ' ');
  for (const OptionRow& row : table.rows) {
    // With helpColumn 16, "  --model FILE" is 14 characters and keeps its help on the same line
    // after two spaces, while "  --model-up y|z" is 16 and sends its help to the next line.
    std::string head = "  " + row.name;
    if (!row.valueName.empty()) head += " " + row.valueName;
    out += head;
    // Two spaces at least part an option from its help, as the help's readers (the shell
    // completions) take them; a longer option has its help on the next line.
    if (head.size() + 2 > table.helpColumn)
      out += "\n" + indent;
    else
      out += std::string(table.helpColumn - head.size(), ' ');
    for (std::size_t from = 0;;) {
      // On the last line end is npos, and substr cuts the oversized count down to what is left. A
      // row with empty help still gets its line break.
      const std::size_t end = row.help.find('\n', from);
      out += row.help.substr(from, end - from) + "\n";
      if (end == std::string::npos) break;
      from = end + 1;
      out += indent;
    }
  }
  return out;
}

// Options act as they are met: values stored before an error or a --help stay stored, and a
// repeated option runs its take again, so the later value replaces the earlier one in the rows
// below.
CommandLine ReadCommandLine(const std::vector<std::string>& args, const OptionTable& table) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-h" || a == "--help") {
      line.help = true;
      return line;
    }
    const OptionRow* row = nullptr;
    for (const OptionRow& r : table.rows)
      if (a == r.name || (!r.alias.empty() && a == r.alias)) row = &r;
    if (!row) {
      // A lone "-" and an empty argument become positional; "-5" and "--" are unknown options
      // unless the table names them.
      if (a.size() > 1 && a[0] == '-') {
        line.error = "unknown option \"" + a + "\"";
        return line;
      }
      line.positional.push_back(a);
      continue;
    }
    std::string value;
    if (row->value != OptionValue::kNone) {
      if (i + 1 >= args.size()) {
        line.error = row->missing;
        return line;
      }
      // The next argument is the value whatever it looks like: "--model --help" stores "--help" as
      // the file.
      value = args[++i];
    }
    if (auto error = row->take(value)) {
      line.error = std::move(error);
      return line;
    }
  }
  return line;
}

OptionRow SizeOption(PictureSize& size, int32_t maxSide, std::string help) {
  const std::string wanted = "WxH, each 1 to " + std::to_string(maxSide);
  return {"--size",
          "WxH",
          OptionValue::kWord,
          std::move(help),
          "--size needs " + wanted,
          [&size, maxSide, wanted](const std::string& v) -> std::optional<std::string> {
            const auto parsed = ParsePictureSize(v, maxSide);
            if (!parsed) return "bad size \"" + v + "\": expected " + wanted;
            size = *parsed;
            return std::nullopt;
          }};
}

OptionRow SupersampleOption(int32_t& supersample, std::string help) {
  const std::string message =
      "--supersample needs a whole number 1 to " + std::to_string(kMaxSupersample);
  return {"--supersample",
          "N",
          OptionValue::kWord,
          std::move(help),
          message,
          [&supersample, message](const std::string& v) -> std::optional<std::string> {
            const auto n = ParseWholeNumber(v, 1, kMaxSupersample);
            if (!n) return message;
            supersample = *n;
            return std::nullopt;
          }};
}

OptionRow ModelOption(std::optional<std::string>& model, std::string help) {
  return {"--model",
          "FILE",
          OptionValue::kFile,
          std::move(help),
          "--model needs a file",
          [&model](const std::string& v) -> std::optional<std::string> {
            model = v;
            return std::nullopt;
          }};
}

OptionRow ViewOption(int32_t& view, std::string help, std::string extra, int32_t extraValue) {
  std::vector<std::string> words;
  if (!extra.empty()) words.push_back(extra);
  for (const PresetView& p : kPresetViews) words.emplace_back(p.name);
  std::string names = extra.empty() ? std::string() : extra + ", ";
  names += ViewNames();
  return {"--view",
          "NAME",
          OptionValue::kWord,
          std::move(help),
          "--view needs a name",
          [&view, extra, extraValue, names](const std::string& v) -> std::optional<std::string> {
            // Tested before the presets, so extra wins over a preset of the same name. Without the
            // emptiness check, an empty value would match an empty extra and set view to
            // extraValue.
            if (!extra.empty() && v == extra) {
              view = extraValue;
              return std::nullopt;
            }
            const auto value = ViewOfName(v);
            if (!value) return "unknown view \"" + v + "\": " + names;
            view = *value;
            return std::nullopt;
          },
          words};
}

OptionRow FlagOption(std::string name, std::function<void()> set, std::string help) {
  return {std::move(name),
          {},
          OptionValue::kNone,
          std::move(help),
          {},
          [set = std::move(set)](const std::string&) -> std::optional<std::string> {
            set();
            return std::nullopt;
          }};
}

}  // namespace orvel::tool
