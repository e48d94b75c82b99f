// OBJ with its MTL: positions, normals and faces per object, one material per object.
#include "exchange/MeshWrite.h"
#include "exchange/TextNumbers.h"

namespace orvel::exchange {
namespace {

// A material's name: the object's name with the blanks that OBJ cannot hold in a name
// made underscores, and its number, so that two objects never share one.
std::string MaterialName(const MeshObject& o, size_t i) {
  std::string s;
  for (char c : o.name) s += (c == ' ' || c == '\t' || c == '\n' || c == '\r') ? '_' : c;
  return s + "_" + std::to_string(i);
}

std::string LineSafe(const std::string& name) {
  std::string s;
  for (char c : name) s += (c == '\n' || c == '\r') ? ' ' : c;
  return s;
}

}  // namespace

std::string WriteObj(const MeshScene& scene, const std::string& mtlName) {
  std::string t = "# orvel scene\nmtllib " + LineSafe(mtlName) + "\n";
  size_t base = 1;  // OBJ numbers vertices from 1 across the whole file
  for (size_t k = 0; k < scene.objects.size(); ++k) {
    const MeshObject& o = scene.objects[k];
    t += "o " + LineSafe(o.name) + "\n";
    const bool perVertex = o.colours.size() == o.positions.size() && !o.hasColour;
    for (size_t i = 0; i < o.positions.size(); ++i) {
      const Vec3& p = o.positions[i];
      t += "v ";
      detail::AppendNumbers(t, {p[0], p[1], p[2]});
      if (perVertex) {
        const Rgb8& c = o.colours[i];
        t += ' ';
        detail::AppendNumbers(t, {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f});
      }
      t += '\n';
    }
    const bool normals = o.normals.size() == o.positions.size();
    if (normals)
      for (const Vec3& n : o.normals) {
        t += "vn ";
        detail::AppendNumbers(t, {n[0], n[1], n[2]});
        t += '\n';
      }
    t += "usemtl " + MaterialName(o, k) + "\n";
    for (size_t i = 0; i + 2 < o.indices.size(); i += 3) {
      t += 'f';
      for (int c = 0; c < 3; ++c) {
        const std::string v = std::to_string(base + o.indices[i + c]);
        t += ' ' + v;
        if (normals) t += "//" + v;
      }
      t += '\n';
    }
    base += o.positions.size();
  }
  return t;
}

std::string WriteMtl(const MeshScene& scene) {
  std::string t = "# orvel scene materials\n";
  for (size_t k = 0; k < scene.objects.size(); ++k) {
    const MeshObject& o = scene.objects[k];
    const Rgb8 c = o.hasColour ? o.colour : Rgb8{};
    t += "newmtl " + MaterialName(o, k) + "\nKd ";
    detail::AppendNumbers(t, {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f});
    t += "\nKa 0 0 0\nKs 0 0 0\nd 1\nillum 1\n";
  }
  return t;
}

}  // namespace orvel::exchange
