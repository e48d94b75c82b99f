// The frame command list, and RealGL(): the GL calls of the renderers, recorded while a
// view records its frame and sent to the system GL otherwise.
#include "render/FrameList.h"

#include <cstring>

#include "render/GLApi.h"

namespace orvel {
namespace {

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

FrameList*& ActiveList() {
  static FrameList* list = nullptr;
  return list;
}

double Bits(bool on) { return on ? 1.0 : 0.0; }

// Each call goes to the list being recorded, or else straight to GL.
class FrameGL final : public GLApi {
 public:
  using Op = FrameList::Op;
  void ClearColor(float r, float g, float b, float a) override {
    if (auto* l = ActiveList()) return l->Add(Op::ClearColor, {r, g, b, a});
    DirectGL().ClearColor(r, g, b, a);
  }
  void Enable(unsigned cap) override {
    if (auto* l = ActiveList()) return l->Add(Op::Enable, {double(cap)});
    DirectGL().Enable(cap);
  }
  void ShadeModel(unsigned mode) override {
    if (auto* l = ActiveList()) return l->Add(Op::ShadeModel, {double(mode)});
    DirectGL().ShadeModel(mode);
  }
  void Materialfv(unsigned face, unsigned pname, const std::array<float, 4>& p) override {
    if (auto* l = ActiveList())
      return l->Add(Op::Materialfv, {double(face), double(pname), p[0], p[1], p[2], p[3]});
    DirectGL().Materialfv(face, pname, p);
  }
  void Materialf(unsigned face, unsigned pname, float param) override {
    if (auto* l = ActiveList()) return l->Add(Op::Materialf, {double(face), double(pname), param});
    DirectGL().Materialf(face, pname, param);
  }
  void PushMatrix() override {
    if (auto* l = ActiveList()) return l->Add(Op::PushMatrix);
    DirectGL().PushMatrix();
  }
  void PopMatrix() override {
    if (auto* l = ActiveList()) return l->Add(Op::PopMatrix);
    DirectGL().PopMatrix();
  }
  void Color3d(double r, double g, double b) override {
    if (auto* l = ActiveList()) return l->Add(Op::Color3d, {r, g, b});
    DirectGL().Color3d(r, g, b);
  }
  void Color3f(float r, float g, float b) override {
    if (auto* l = ActiveList()) return l->Add(Op::Color3f, {r, g, b});
    DirectGL().Color3f(r, g, b);
  }
  void Rotatef(float angle, float x, float y, float z) override {
    if (auto* l = ActiveList()) return l->Add(Op::Rotatef, {angle, x, y, z});
    DirectGL().Rotatef(angle, x, y, z);
  }
  void Scalef(float x, float y, float z) override {
    if (auto* l = ActiveList()) return l->Add(Op::Scalef, {x, y, z});
    DirectGL().Scalef(x, y, z);
  }
  void Translated(double x, double y, double z) override {
    if (auto* l = ActiveList()) return l->Add(Op::Translated, {x, y, z});
    DirectGL().Translated(x, y, z);
  }
  void DrawVertices(unsigned mode, const float* xyz, int32_t count) override {
    if (auto* l = ActiveList()) return l->AddVertices(mode, xyz, count);
    DirectGL().DrawVertices(mode, xyz, count);
  }
  void ColorMask(bool on) override {
    if (auto* l = ActiveList()) return l->Add(Op::ColorMask, {Bits(on)});
    DirectGL().ColorMask(on);
  }
  void BeginOutline(float r, float g, float b) override {
    if (auto* l = ActiveList()) return l->Add(Op::BeginOutline, {r, g, b});
    DirectGL().BeginOutline(r, g, b);
  }
  void EndOutline() override {
    if (auto* l = ActiveList()) return l->Add(Op::EndOutline);
    DirectGL().EndOutline();
  }
  void DrawModelGroups(const ModelGroups& groups, uint64_t generation) override {
    if (auto* l = ActiveList()) return l->AddModel(groups, generation);
    DirectGL().DrawModelGroups(groups, generation);
  }
  void DrawMesh(const exchange::MeshScene& mesh, uint64_t generation) override {
    if (auto* l = ActiveList()) return l->AddMesh(mesh, generation);
    DirectGL().DrawMesh(mesh, generation);
  }
};

}  // namespace

void FrameList::Clear() {
  commands_.clear();
  numbers_.clear();
  vertices_.clear();
  text_.clear();
  models_.clear();
  meshes_.clear();
}

void FrameList::Add(Op op, const double* numbers, std::size_t count) {
  commands_.push_back({op, uint32_t(numbers_.size()), uint32_t(count), 0, 0});
  numbers_.insert(numbers_.end(), numbers, numbers + count);
}

void FrameList::Add(Op op, std::initializer_list<double> numbers) {
  Add(op, numbers.begin(), numbers.size());
}

void FrameList::AddVertices(unsigned mode, const float* xyz, int32_t count) {
  const std::size_t n = xyz && count > 0 ? std::size_t(count) : 0;
  Add(Op::DrawVertices, {double(mode), double(n)});
  commands_.back().at = uint32_t(vertices_.size());
  commands_.back().size = uint32_t(3 * n);
  vertices_.insert(vertices_.end(), xyz, xyz + 3 * n);
}

void FrameList::AddText(std::initializer_list<double> numbers, std::string_view text) {
  Add(Op::Text, numbers);
  commands_.back().at = uint32_t(text_.size());
  commands_.back().size = uint32_t(text.size());
  text_.append(text);
}

void FrameList::AddModel(const ModelGroups& groups, uint64_t generation) {
  Add(Op::DrawModelGroups);
  commands_.back().at = uint32_t(models_.size());
  commands_.back().size = 1;
  models_.push_back({&groups, groups.Rows, generation, groups.Groups.size(), groups.LastRow});
}

void FrameList::AddMesh(const exchange::MeshScene& mesh, uint64_t generation) {
  Add(Op::DrawMesh);
  commands_.back().at = uint32_t(meshes_.size());
  commands_.back().size = 1;
  meshes_.push_back({&mesh, generation, mesh.objects.size()});
}

bool FrameList::operator==(const FrameList& o) const {
  if (commands_.size() != o.commands_.size()) return false;
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    const Command &a = commands_[i], &b = o.commands_[i];
    if (a.op != b.op || a.first != b.first || a.count != b.count || a.at != b.at ||
        a.size != b.size)
      return false;
  }
  return SameBits(numbers_, o.numbers_) && SameBits(vertices_, o.vertices_) && text_ == o.text_ &&
         models_ == o.models_ && meshes_ == o.meshes_;
}

FrameRecording::FrameRecording(FrameList* list) : previous_(ActiveList()) { ActiveList() = list; }
FrameRecording::~FrameRecording() { ActiveList() = previous_; }

GLApi& RealGL() {
  static FrameGL gl;
  return gl;
}

}  // namespace orvel
