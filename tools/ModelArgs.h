// The model options of the commands that draw or write the scene's model: the file, the
// axis that is up in a mesh file and what one scene unit is, as option rows, and the load.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exchange/FormatRules.h"
#include "tools/CommandLine.h"

namespace orvel::tool {

struct ModelArgs {
  std::optional<std::string> file;  // --model FILE
  exchange::FileFrame frame;        // --model-up, --unit
};

// --model-up y|z: the up axis of a mesh model file.
OptionRow ModelUpOption(exchange::FileFrame& frame);
// --unit mm|cm|m|in: what one scene unit is.
OptionRow UnitOption(exchange::FileFrame& frame);

// The format table as the help shows it: each format's extensions, the unit of its
// numbers and its up axis, written and read alike.
std::string FormatRulesTable();

// Loads the named model (nothing when none is named) and marks it loaded. Returns the exit
// status of a failure, printed by `command`, or none on success.
std::optional<int> LoadModelArgs(std::string_view command, const ModelArgs& model);

// What a command that draws or writes a scene reads first: the shared state put back to
// its start, the scene file read into Scene and the model loaded (LoadModelArgs). Returns
// the exit status of a failure, printed by `command`, or none on success.
std::optional<int> OpenSceneArgs(std::string_view command, const std::string& scenePath,
                                 const ModelArgs& model);

}  // namespace orvel::tool
