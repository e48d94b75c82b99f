// The model options, parsed and loaded.
#include "tools/ModelArgs.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "render/Model.h"
#include "render/ModelLoad.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tools/CommandErrors.h"

namespace orvel::tool {

// Holds what commands share for loading a scene with an optional model: the option rows that fill
// a FileFrame, the loading itself and a help table of units and axes. The table is built from
// exchange::FormatRules, so its rows follow the rules listed there. A command first parses its
// options into ModelArgs, then calls OpenSceneArgs, which replaces the shared scene and goes on to
// LoadModelArgs.
std::string FormatRulesTable() {
  using exchange::UnitRule;
  auto unitText = [](const exchange::FormatRule& r) -> std::string {
    const std::string unit = r.unit == exchange::LengthUnit::Metre ? "metres" : "millimetres";
    switch (r.unitRule) {
      case UnitRule::SceneUnits: return "scene units";
      case UnitRule::Fixed: return unit;
      case UnitRule::Stated: return unit + ", read in the unit it states";
    }
    return "";
  };
  std::string t = "Units and axes, the same when written and when read as a model:\n";
  t += "  format       numbers in                               up\n";
  for (const exchange::FormatRule& r : exchange::FormatRules()) {
    std::string ext = std::string(r.extension) + (r.written ? "" : " (read)");
    // Pads to the header's column and, through max, never cuts a longer text. The same is done
    // below with 41, which leaves two spaces after the longest unit text, "millimetres, read in
    // the unit it states", at 39 characters.
    ext.resize(std::max<std::size_t>(ext.size(), 13), ' ');
    std::string unit = unitText(r);
    unit.resize(std::max<std::size_t>(unit.size(), 41), ' ');
    t += "  " + ext + unit + (r.up == exchange::UpAxis::Z ? "z" : "y") + "\n";
  }
  // The figures rest on the default unit: 15 units of 10 mm are 150 mm. Changing that default
  // means changing this line.
  t += "With the default unit (1 cm) a scene 15 units wide prints 150 mm wide.\n";
  return t;
}

OptionRow ModelUpOption(exchange::FileFrame& frame) {
  return {"--model-up",
          "y|z",
          OptionValue::kWord,
          "the axis that is up in a mesh model file: by default z for\n"
          "STL and 3MF, y for glTF, OBJ, PLY and OFF (the point list\n"
          "is never turned)",
          "--model-up needs y or z",
          [&frame](const std::string& v) -> std::optional<std::string> {
            frame.up = exchange::UpAxisOfWord(v);
            if (!frame.up) return "--model-up needs y or z";
            return std::nullopt;
          },
          {"y", "z"}};
}

OptionRow UnitOption(exchange::FileFrame& frame) {
  std::vector<std::string> words;
  for (const exchange::UnitName& u : exchange::kUnitNames) words.emplace_back(u.word);
  // One text serves for a missing value and for a wrong one; a wrong one leaves sceneUnit as it
  // was.
  const std::string needs = "--unit needs " + std::string(exchange::kUnitWords);
  return {"--unit",
          "U",
          OptionValue::kWord,
          "one scene unit is U: mm, cm (default), m or in. glTF\n"
          "numbers are metres, STL millimetres, 3MF in the unit it\n"
          "states; OBJ, PLY and OFF numbers are scene units",
          needs,
          [&frame, needs](const std::string& v) -> std::optional<std::string> {
            const auto unit = exchange::UnitOfWord(v);
            if (!unit) return needs;
            frame.sceneUnit = *unit;
            return std::nullopt;
          },
          words};
}

// Returns nothing both when no model was asked for and when it loaded, so callers need to act only
// on a value.
std::optional<int> LoadModelArgs(std::string_view command, const ModelArgs& model) {
  if (!model.file) return std::nullopt;
  const Status st = LoadSharedModel(*model.file, model.frame);
  if (!st)
    return FailWith(command, kExitBadInput,
                    "cannot load model \"" + *model.file + "\": " + st.error());
  // Warnings go to standard error but do not fail the command. ModelMesh is looked at only when
  // the loaded model is a mesh.
  if (ModelIsMesh)
    for (const std::string& w : ModelMesh.warnings)
      std::fprintf(stderr, "%.*s: model \"%s\": %s\n", int(command.size()), command.data(),
                   model.file->c_str(), w.c_str());
  return std::nullopt;
}

std::optional<int> OpenSceneArgs(std::string_view command, const std::string& scenePath,
                                 const ModelArgs& model) {
  // Read into a local first, so an unreadable scene returns before the shared state is touched.
  auto scene = ReadSceneFile(scenePath);
  if (!scene)
    return FailWith(command, kExitBadInput,
                    "cannot read scene \"" + scenePath + "\": " + scene.error());
  // The reset has to come before both the scene and the model are put in place, or it could undo
  // what they set.
  ResetSharedState();
  Scene = std::move(scene).value();
  return LoadModelArgs(command, model);
}

}  // namespace orvel::tool
