// Reading meshes from the files other programs exchange: STL, OBJ (with its MTL), PLY, OFF,
// glTF/GLB and 3MF. Each reader is a pure function over the file's bytes that returns the
// meshes or a message; none of them reads past its input, trusts a count or an index
// before checking it, or asks for more memory than `ReadLimits::memory` allows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/Mesh.h"
#include "scene/Result.h"

namespace orvel::exchange {

enum class MeshFormat { Stl, Obj, Ply, Off, Gltf, Glb, ThreeMf };

// The format a file name's extension names (".stl", ".OBJ", ...: case does not matter), or
// none for every other name.
std::optional<MeshFormat> MeshFormatOf(const std::filesystem::path& path);

struct ReadLimits {
  // Bytes a reader may hold at most while it reads (its meshes and its working copies); a
  // file whose counts need more is refused before anything is allocated. The programs
  // pass what the process can have (MemoryLimit).
  uint64_t memory = std::numeric_limits<uint64_t>::max();
};

// The bytes of a file that a mesh file names beside itself (an OBJ's material library, a
// glTF's buffers), by the name the file gives; none when it cannot be read.
using SideFiles = std::function<std::optional<std::string>(const std::string& name)>;

// STL: binary when the size is 84 + 50 n for the triangle count n at byte 80, text
// otherwise (whatever the first bytes say). One object per text "solid"; a binary file is
// one object. The facet normal is kept where the file gives one, else computed.
Result<MeshScene> ReadStl(std::string_view bytes, const ReadLimits& limits = {});

// OBJ with the colours (Kd) of its materials; one object per group or object name. Faces
// are fans of their corners. Normals where the file has them, flat ones elsewhere.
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
// by data URI, the GLB's own chunk, or a side file.
Result<MeshScene> ReadGltf(std::string_view bytes, bool binary, const SideFiles& side = {},
                           const ReadLimits& limits = {});

// 3MF: the build items' mesh objects (through components) under their transforms, with
// the object's colour or base material.
Result<MeshScene> Read3mf(std::string_view bytes, const ReadLimits& limits = {});

// Reads the file by its extension (MeshFormatOf must know it). Only a regular file is read:
// a folder, a FIFO or a device is refused, and so is a file larger than the limits allow.
// Side files are looked up in the file's folder the same way.
Result<MeshScene> ReadMeshFile(const std::filesystem::path& path, const ReadLimits& limits = {});

}  // namespace orvel::exchange
