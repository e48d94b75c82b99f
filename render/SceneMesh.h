// The scene as meshes, made by running the renderer's own table drawing against a canvas that
// builds geometry instead of drawing: the same objects (slots, the stop at the first free
// slot), the same primitives with the same subdivisions, the same order of turn, scale and
// place, and the text as the outline font sets it. Wire forms come out as their solids.
#pragma once

#include "exchange/Mesh.h"
#include "render/ModelGroups.h"
#include "render/SceneTables.h"
#include "scene/Scene.h"

namespace orvel {

// One object per drawn slot that has any surface, named "<list name> <slot>" ("Сфера 0"),
// in scene coordinates, each in its colour; triangles counter-clockwise seen from outside
// (a mirroring transform turns them), coincident corners shared. The imported point-list
// model, when given, comes first as the object "Модель", coloured per vertex as drawn.
exchange::MeshScene SceneMeshes(const SceneRecord& scene, const TableStyle& style,
                                const ModelGroups* model = nullptr);

// The editor frame's table style: the text font `font`, and the shared Slices and Stacks
// (the cylinder takes them by reference).
TableStyle FrameTableStyle(int32_t font, TableStyle style = {});

// The shared Scene, with the loaded model when ModelLoaded is set, as the editor's frame
// draws it with the text font `font`.
exchange::MeshScene SharedSceneMeshes(int32_t font);

}  // namespace orvel
