// The option table of an orvel-scene command: it reads the command line in order and
// writes the options' help, and the rows the picture commands share give one message each.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/CommandLine.h"

namespace orvel::tool {
namespace {

// Receives what the rows of TableOf read; a field whose option is absent from the command line
// keeps its default here.
struct Picked {
  PictureSize size{640, 480};
  int32_t supersample = 1;
  int32_t view = 0;
  std::optional<std::string> model;
  bool flag = false;
};

// The rows write into p, so p must outlive the table and every reading done with it. 100 is the
// largest width or height accepted, -1 is what the name "screensaver" stores, and 20 is the column
// where the help texts start.
OptionTable TableOf(Picked& p) {
  return {{SizeOption(p.size, 100, "size\nsecond line"),
           SupersampleOption(p.supersample, "supersample"),
           ViewOption(p.view, "view", "screensaver", -1), ModelOption(p.model, "model"),
           FlagOption(
               "--flag", [&p] { p.flag = true; }, "a flag")},
          20};
}

TEST(CommandLine, ReadsOptionsAndPositionalsInOrder) {
  Picked p;
  const OptionTable table = TableOf(p);
  // The positionals stand before, between and after the options, and a lone "-" is a positional
  // rather than an unknown option.
  const CommandLine line =
      ReadCommandLine({"a", "--size", "30x40", "--view", "left", "-", "--model", "m.stl", "--flag",
                       "--supersample", "3", "b"},
                      table);
  EXPECT_FALSE(line.help);
  EXPECT_FALSE(line.error);
  EXPECT_EQ(line.positional, (std::vector<std::string>{"a", "-", "b"}));
  EXPECT_EQ(p.size.width, 30);
  EXPECT_EQ(p.size.height, 40);
  EXPECT_EQ(p.view, 5);
  EXPECT_EQ(p.model, "m.stl");
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.supersample, 3);

  // The same table is read again and still writes into the same p, so view goes from 5 to -1.
  EXPECT_EQ(ReadCommandLine({"--view", "screensaver"}, table).error, std::nullopt);
  EXPECT_EQ(p.view, -1);
}

TEST(CommandLine, TheFirstWrongWordOrHelpEndsTheReading) {
  struct Case {
    std::vector<std::string> args;
    bool help;
    std::optional<std::string> error;
  };
  // Order decides the outcome: "--help --frob" gives help and no error, while "--frob --help"
  // gives the error and no help.
  const Case cases[] = {
      {{"--help", "--frob"}, true, std::nullopt},
      {{"x", "-h"}, true, std::nullopt},
      {{"--frob", "--help"}, false, "unknown option \"--frob\""},
      {{"--size"}, false, "--size needs WxH, each 1 to 100"},
      {{"--size", "0x5"}, false, "bad size \"0x5\": expected WxH, each 1 to 100"},
      {{"--size", "101x5"}, false, "bad size \"101x5\": expected WxH, each 1 to 100"},
      {{"--supersample"}, false, "--supersample needs a whole number 1 to 8"},
      {{"--supersample", "9"}, false, "--supersample needs a whole number 1 to 8"},
      {{"--view"}, false, "--view needs a name"},
      {{"--view", "up"},
       false,
       "unknown view \"up\": screensaver, perspective, top, front, bottom, left, back or right"},
      {{"--model"}, false, "--model needs a file"},
      // A value that looks like an option is still the option's value.
      {{"--model", "--flag"}, false, std::nullopt},
  };
  for (const Case& c : cases) {
    // A fresh target for each row, so no value read for one case reaches the next.
    Picked p;
    const CommandLine line = ReadCommandLine(c.args, TableOf(p));
    EXPECT_EQ(line.help, c.help) << c.args[0];
    EXPECT_EQ(line.error, c.error) << c.args[0];
  }
}

TEST(CommandLine, HelpLinesComeFromTheRows) {
  Picked p;
  OptionTable table = TableOf(p);
  // Two spaces, "--background", a space and "RRGGBB" take 21 characters, past column 20, so the
  // text moves to its own line. "--supersample N" takes 17 and is padded to 20.
  table.rows.push_back({"--background", "RRGGBB", OptionValue::kWord, "colour", "", {}});
  EXPECT_EQ(OptionsHelp(table),
            "  --size WxH        size\n"
            "                    second line\n"
            "  --supersample N   supersample\n"
            "  --view NAME       view\n"
            "  --model FILE      model\n"
            "  --flag            a flag\n"
            "  --background RRGGBB\n"
            "                    colour\n");
}

TEST(CommandLine, AnAliasIsReadButNotShown) {
  bool on = false;
  const OptionTable table{{FlagOption(
                              "--size", [&on] { on = true; }, "s")},
                          10};
  // The copied row still sets the same `on`, so reading "-s" through the copy shows here. The
  // empty positional list proves that "-s" was taken as an option.
  OptionTable aliased = table;
  aliased.rows[0].alias = "-s";
  EXPECT_TRUE(ReadCommandLine({"-s"}, aliased).positional.empty());
  EXPECT_TRUE(on);
  EXPECT_EQ(OptionsHelp(aliased), OptionsHelp(table));
}

}  // namespace
}  // namespace orvel::tool
