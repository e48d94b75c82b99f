// Reading meshes from the files other programs exchange: STL, OBJ (with its MTL), PLY, OFF,
// glTF/GLB and 3MF. Each reader is a pure function over the file's bytes that returns the
// meshes or a message; none of them reads past its input, trusts a count or an index
// before checking it, asks for more memory than `ReadLimits::memory` allows or goes past
// the rest of the reading budget.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/FormatRules.h"
#include "exchange/Mesh.h"
#include "scene/Result.h"

namespace orvel::exchange {

// The budget of one model load: what reading a file and its side files may take at most,
// whatever the file claims. The defaults are beyond what a real model needs and keep a
// hostile file (deep nesting, a component graph that doubles per level, a ZIP that lies
// about its sizes, one large side file named many times) to a prompt refusal within a
// few hundred MB.
struct ReadLimits {
  // Bytes a reader may hold at most while it reads (its meshes and its working copies); a
  // file whose counts need more is refused before anything is allocated. The programs
  // pass what the process can have (MemoryLimit).
  uint64_t memory = std::numeric_limits<uint64_t>::max();
  // Bytes read from the file and all its side files together.
  uint64_t bytes = uint64_t(512) << 20;
  // Bytes a 3MF's parts inflate to, counted as they inflate.
  uint64_t content = uint64_t(512) << 20;
  // Triangles of the finished meshes, every instance counted.
  uint64_t triangles = 8'000'000;
  // glTF nodes visited, 3MF object instances, JSON objects and arrays.
  uint64_t nodes = 1'000'000;
  // Nesting of JSON, of glTF nodes and of 3MF components.
  uint32_t depth = 64;
};

// The bytes of a file that a mesh file names beside itself (an OBJ's material library, a
// glTF's buffers), by the name the file gives, at most `mostBytes` of them: none when no
// such file exists, a failure (with the reason) when the name is refused or the file
// cannot be read or is larger.
using SideFiles =
    std::function<Result<std::optional<std::string>>(const std::string& name, uint64_t mostBytes)>;

// STL: binary when the size is 84 + 50 n for the triangle count n at byte 80, text
// otherwise (whatever the first bytes say). One object per text "solid"; a binary file is
// one object. The facet normal is kept where the file gives one, else computed.
Result<MeshScene> ReadStl(std::string_view bytes, const ReadLimits& limits = {});

// OBJ with the colours (Kd) of its materials; one object per group or object name. Faces
// are fans of their corners. Normals where the file has them, flat ones elsewhere. A file
// without faces, and one whose last statement has no line end (it may be cut short), fail.
Result<MeshScene> ReadObj(std::string_view bytes, const SideFiles& side = {},
                          const ReadLimits& limits = {});

// PLY, text or binary of either byte order: the "vertex" element's x, y, z, optional nx,
// ny, nz and red, green, blue (bytes, or 0..1 as floating point); the "face" element's
// vertex_indices (or vertex_index) lists as fans.
Result<MeshScene> ReadPly(std::string_view bytes, const ReadLimits& limits = {});

// OFF (and COFF with a colour per vertex): counts, vertices, faces as fans, with an
// optional colour after a face's indices.
Result<MeshScene> ReadOff(std::string_view bytes, const ReadLimits& limits = {});

// glTF (text, `binary` false) or GLB: the triangles of every mesh under the default scene's
// nodes, each under its node's whole transform, with the material's base colour; buffers
// by data URI, the GLB's own chunk, or a side file. Images are never read.
Result<MeshScene> ReadGltf(std::string_view bytes, bool binary, const SideFiles& side = {},
                           const ReadLimits& limits = {});
// The same over the file's bytes given up to it: they are freed once the parser holds its
// own copy of the buffers, before the meshes are made.
Result<MeshScene> ReadGltf(std::string&& bytes, bool binary, const SideFiles& side = {},
                           const ReadLimits& limits = {});

// 3MF: the build items' mesh objects (through components) under their transforms, with
// the object's colour or base material, in the unit the file states (MeshScene::unit).
Result<MeshScene> Read3mf(std::string_view bytes, const ReadLimits& limits = {});

// Reads the file by its extension (MeshFormatOf must know it), in the file's own frame
// (ToSceneFrame turns and measures it for the scene). Only a regular file is read:
// a folder, a FIFO or a device is refused, and so is a file larger than the limits allow.
// Side files come only from beneath the file's folder (ModelFolder), read the same way.
Result<MeshScene> ReadMeshFile(const std::filesystem::path& path, const ReadLimits& limits = {});

}  // namespace orvel::exchange
