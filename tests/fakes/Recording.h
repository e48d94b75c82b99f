// Recording fakes of the view control (Lumen) and its canvas (Canvas): every call
// becomes one text line in a shared CallLog, so tests can assert exact call sequences.
//
// Line format: the member's name and its arguments, comma separated, no blanks:
//   SolidSphere(1,16,16)          Rotatef(30,0,0,1)        Enable(GL_DEPTH_TEST)
//   Camera.FieldOfView(90)        CameraTool.Active(0)      Lights.Item(1).Position(90,90,150)
//   SetPerspective(true)          Perspective()             DeviceContext()
//   CreateOutlineFont(1,"Comic Sans MS",0,0,0.3,192,0)     (dc, face, a, b, depth, colour, flags)
//   DrawText3D(1,"]ZVN[TWiST",4,-2.5,0,0.2,16777215)
//   Materialfv(GL_FRONT,GL_SPECULAR,{1,0,0,1})   DrawVertices(GL_TRIANGLE_STRIP,2,{0,0,0,1,1,1})
// Numbers are the shortest text that reads back to the same value (floats as floats,
// doubles as doubles); booleans are true/false; texts are in double quotes as given (UTF-8).
// The accessors Camera(), CameraTool() and LightsItem() are not logged themselves (their
// members' lines carry the prefix). Property reads are logged (`DeviceContext()`,
// `ViewWidth()`, `Camera.GetOrtho()`); CallLog::Without drops them when a test only cares
// about the calls that change something.
#pragma once

#include <GL/gl.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "render/Canvas.h"
#include "render/Lumen.h"
#include "render/VertexRuns.h"

namespace orvel::fakes {

// Shortest round-trip text of a number.
template <class T>
std::string Num(T v) {
  // bool is handled apart because std::to_chars does not accept it.
  if constexpr (std::is_same_v<T, bool>) {
    return v ? "true" : "false";
  } else {
    char buf[64];
    // Without a precision argument std::to_chars writes the shortest text that reads back to the
    // same value of type T. The type matters: 0.2f gives 0.2, but the same value widened to double
    // gives 0.20000000298023224. The longest double fits easily in the buffer, and the text has no
    // terminating zero, hence the use of r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
  }
}

// Gives the symbolic name of a GL constant, or its decimal number if it is not listed. Case labels
// must differ, so a constant that shares its value with a listed one cannot be added; GL_POINTS
// and GL_LINES already take 0 and 1.
inline std::string GLName(unsigned e) {
  switch (e) {
    case GL_DEPTH_TEST: return "GL_DEPTH_TEST";
    case GL_COLOR_MATERIAL: return "GL_COLOR_MATERIAL";
    case GL_LIGHTING: return "GL_LIGHTING";
    case GL_LIGHT0: return "GL_LIGHT0";
    case GL_NORMALIZE: return "GL_NORMALIZE";
    case GL_CULL_FACE: return "GL_CULL_FACE";
    case GL_BLEND: return "GL_BLEND";
    case GL_LINE_SMOOTH: return "GL_LINE_SMOOTH";
    case GL_SMOOTH: return "GL_SMOOTH";
    case GL_FLAT: return "GL_FLAT";
    case GL_FRONT: return "GL_FRONT";
    case GL_BACK: return "GL_BACK";
    case GL_FRONT_AND_BACK: return "GL_FRONT_AND_BACK";
    case GL_SPECULAR: return "GL_SPECULAR";
    case GL_DIFFUSE: return "GL_DIFFUSE";
    case GL_AMBIENT: return "GL_AMBIENT";
    case GL_EMISSION: return "GL_EMISSION";
    case GL_SHININESS: return "GL_SHININESS";
    case GL_POINTS: return "GL_POINTS";
    case GL_LINES: return "GL_LINES";
    case GL_LINE_STRIP: return "GL_LINE_STRIP";
    case GL_LINE_LOOP: return "GL_LINE_LOOP";
    case GL_TRIANGLES: return "GL_TRIANGLES";
    case GL_TRIANGLE_STRIP: return "GL_TRIANGLE_STRIP";
    case GL_TRIANGLE_FAN: return "GL_TRIANGLE_FAN";
    case GL_QUADS: return "GL_QUADS";
    case GL_QUAD_STRIP: return "GL_QUAD_STRIP";
    case GL_POLYGON: return "GL_POLYGON";
    default: return Num(e);
  }
}

// Nothing is escaped: a quote inside the text appears in the log as it is.
inline std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// The shared log of calls, in call order.
struct CallLog {
  // Fakes built on the same log append here in turn, so the order between view calls and GL calls
  // can be checked too.
  std::vector<std::string> lines;

  void Add(std::string line) { lines.push_back(std::move(line)); }
  // Lets a test drop the lines of its setup before the calls it wants to compare.
  void Clear() { lines.clear(); }
  // The lines that do not start with any of the given prefixes.
  std::vector<std::string> Without(std::initializer_list<std::string_view> prefixes) const {
    std::vector<std::string> out;
    for (const auto& l : lines) {
      bool skip = false;
      // substr stops at the end of the line, so a line shorter than the prefix simply does not
      // match. "Perspective" drops Perspective() but keeps SetPerspective(true), while "Camera"
      // also drops the CameraTool lines; "Camera." does not. An empty prefix matches every line.
      for (auto p : prefixes) skip = skip || std::string_view(l).substr(0, p.size()) == p;
      if (!skip) out.push_back(l);
    }
    return out;
  }
  // The lines that start with the given prefix.
  std::vector<std::string> Only(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (std::string_view(l).substr(0, prefix.size()) == prefix) out.push_back(l);
    return out;
  }
  // Compares whole lines, arguments included, so a bare member name without its brackets finds
  // nothing.
  bool Contains(const std::string& line) const {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }
};

namespace detail {
// Used for calls without arguments, which then log as EndOutline(), with nothing between the
// brackets.
inline void Args(std::string&) {}
template <class A, class... R>
void Args(std::string& s, const A& a, const R&... r) {
  // Whatever converts to std::string is quoted; the rest must be a bool or a number that Num can
  // print. The test is made at compile time, so only the fitting branch is built for each type.
  if constexpr (std::is_convertible_v<A, std::string>)
    s += Quote(a);
  else
    s += Num(a);
  // The comma is written only when another argument follows, so a line has no trailing one.
  if constexpr (sizeof...(R) > 0) {
    s += ',';
    Args(s, r...);
  }
}
// Builds one log line from a name and its arguments: Call("SolidSphere", 1.0, 16, 16) gives
// SolidSphere(1,16,16).
template <class... A>
std::string Call(const std::string& name, const A&... a) {
  std::string s = name + "(";
  Args(s, a...);
  return s + ")";
}
}  // namespace detail

class RecordingCanvas : public Canvas {
 public:
  explicit RecordingCanvas(CallLog& log) : log_(log) {}

  void Call(const CanvasCall& call) override {
    std::visit([this](const auto& c) { Log(c); }, call);
  }

  // The line of a call of a model's vertices, as the model is drawn without buffers.
  void DrawVertices(unsigned mode, const float* xyz, int32_t count) {
    std::string s = "DrawVertices(" + GLName(mode) + "," + Num(count) + ",{";
    for (int32_t i = 0; xyz && i < count * 3; ++i) {
      if (i) s += ',';
      s += Num(xyz[i]);
    }
    log_.Add(s + "})");
  }

 private:
  // The call's name and its arguments.
  template <class T>
  void Log(const T& c) {
    std::apply([&](const auto&... a) { log_.Add(detail::Call(T::kName, a...)); }, c.Fields());
  }
  void Log(const draw::Enable& c) { log_.Add("Enable(" + GLName(c.cap) + ")"); }
  void Log(const draw::ShadeModel& c) { log_.Add("ShadeModel(" + GLName(c.mode) + ")"); }
  void Log(const draw::Materialfv& c) {
    const auto& p = c.params;
    log_.Add("Materialfv(" + GLName(c.face) + "," + GLName(c.pname) + ",{" + Num(p[0]) + "," +
             Num(p[1]) + "," + Num(p[2]) + "," + Num(p[3]) + "})");
  }
  void Log(const draw::Materialf& c) {
    log_.Add("Materialf(" + GLName(c.face) + "," + GLName(c.pname) + "," + Num(c.param) + ")");
  }
  // The model and the mesh as a recording's GL draws them: each group's (or object's)
  // colour, then its vertices.
  void Log(const draw::DrawModelGroups& c) {
    SendGroupRuns(
        *c.groups,
        [this](float r, float g, float b) {
          Log(draw::Color3f{r, g, b});
        },
        [this](unsigned m, const float* xyz, int32_t n) { DrawVertices(m, xyz, n); });
  }
  void Log(const draw::DrawMesh& c) {
    SendMeshRuns(
        *c.mesh,
        [this](float r, float g, float b) {
          Log(draw::Color3f{r, g, b});
        },
        [this](unsigned m, const float* xyz, int32_t n) { DrawVertices(m, xyz, n); });
  }
  CallLog& log_;
};

class RecordingLumen : public Lumen {
 public:
  explicit RecordingLumen(CallLog& log)
      : log_(log), light_(log), camera_(log), tool_(log), canvas_(log) {}

  // State read back by the renderers; set freely by tests.
  int32_t width = 640, height = 480;
  int32_t deviceContext = 1;
  // The handle does not advance by itself: two fonts created in a row get the same one unless the
  // test changes this field in between.
  int32_t nextFont = 1;  // handle CreateOutlineFont hands back
  bool animate = false, perspective = false;
  int32_t viewPlane = 0, backColor = 0;
  LumenEvents* events = nullptr;
  // Runs inside Redraw, before it returns, so the lines of the drawing follow directly after
  // "Redraw()".
  std::function<void()> onRedraw;  // runs after "Redraw()" is logged, e.g. to call Draw
  bool hasContext = false;         // what MakeCurrent answers
  std::optional<RgbImage> frame;   // what ReadFrame hands back; none: it fails
  int32_t pickColour = -1;         // what PickColour answers, after running its drawing

  // Keeps the last position and switch state it was given, and puts the current index into each
  // line, as in Lights.Item(1).Enabled(true).
  struct Light : LumenLight {
    explicit Light(CallLog& l) : log(l) {}
    CallLog& log;
    int32_t index = 1;
    float x = 0, y = 0, z = 0;
    bool enabled = false;
    void Position(float px, float py, float pz) override {
      x = px, y = py, z = pz;
      log.Add("Lights.Item(" + Num(index) + ")." + detail::Call("Position", px, py, pz));
    }
    void Enabled(bool on) override {
      enabled = on;
      log.Add("Lights.Item(" + Num(index) + ")." + detail::Call("Enabled", on));
    }
  };

  // Keeps the last value passed to each setter, so a test can look at the numbers directly instead
  // of parsing log lines.
  struct Cam : LumenCamera {
    explicit Cam(CallLog& l) : log(l) {}
    CallLog& log;
    double farPlane = 0, nearPlane = 0, fov = 0;
    std::array<float, 3> eye{}, target{}, viewPoint{};
    std::array<double, 4> ortho{};
    int32_t viewMode = 0;
    float panX = 0, panY = 0;
    template <class... A>
    void L(const char* n, const A&... a) {
      log.Add(std::string("Camera.") + detail::Call(n, a...));
    }
    // The comma operator stores the value first and then logs it; the other one-line setters work
    // the same way.
    void FarPlane(double v) override { farPlane = v, L("FarPlane", v); }
    void NearPlane(double v) override { nearPlane = v, L("NearPlane", v); }
    void FieldOfView(double d) override { fov = d, L("FieldOfView", d); }
    void SetEye(float x, float y, float z) override { eye = {x, y, z}, L("SetEye", x, y, z); }
    void SetTarget(float x, float y, float z) override {
      target = {x, y, z}, L("SetTarget", x, y, z);
    }
    void SetOrtho(double a, double b, double c, double d) override {
      ortho = {a, b, c, d}, L("SetOrtho", a, b, c, d);
    }
    // Hands back the four values in the order SetOrtho took them, or zeros if nothing has set
    // them. The line is just Camera.GetOrtho(), without the values.
    void GetOrtho(double& a, double& b, double& c, double& d) override {
      a = ortho[0], b = ortho[1], c = ortho[2], d = ortho[3];
      L("GetOrtho");
    }
    void ViewMode(int32_t m) override { viewMode = m, L("ViewMode", m); }
    void SetViewPoint(float x, float y, float z) override {
      viewPoint = {x, y, z}, L("SetViewPoint", x, y, z);
    }
    // The arguments are references but are left unchanged. The fields hold the latest pan, not a
    // sum of all pans.
    void PanView(float& x, float& y) override { panX = x, panY = y, L("PanView", x, y); }
  };

  struct Tool : LumenCameraTool {
    explicit Tool(CallLog& l) : log(l) {}
    CallLog& log;
    int32_t active = 0;
    std::array<float, 3> speed{};
    // The argument is an int32_t, so the line shows the number, as in CameraTool.Active(0), not
    // true or false. The caller's variable is not changed.
    void Active(int32_t& on) override {
      active = on;
      log.Add("CameraTool." + detail::Call("Active", on));
    }
    // Only logged: applying or resetting the tool changes neither the stored speed nor the camera.
    void Apply() override { log.Add("CameraTool.Apply()"); }
    void Reset() override { log.Add("CameraTool.Reset()"); }
    void SetSpeed(float x, float y, float z) override {
      speed = {x, y, z};
      log.Add("CameraTool." + detail::Call("SetSpeed", x, y, z));
    }
  };

  // These three give tests the concrete fakes with their fields. They log nothing, and light()
  // leaves the index as it is, unlike LightsItem.
  Light& light() { return light_; }
  Cam& camera() { return camera_; }
  Tool& tool() { return tool_; }

  // The pointer is kept but not owned, and the fake does not call it by itself. Its value is left
  // out of the line because an address can differ between runs.
  void SetEvents(LumenEvents* e) override { events = e, L("SetEvents"); }
  void InitGraphics() override { L("InitGraphics"); }
  // The comma operator logs the read first and then returns the field, as in the other getters.
  bool Animate() const override { return L("Animate"), animate; }
  void SetAnimate(bool on) override { animate = on, L("SetAnimate", on); }
  bool MakeCurrent() override { return L("MakeCurrent"), hasContext; }
  Result<RgbImage> ReadFrame() override {
    L("ReadFrame");
    // Without a frame the call fails with this text, which lets a test follow the caller's error
    // path.
    if (!frame) return Result<RgbImage>::Fail("a recording view has no pixels");
    // Returns a copy, so the same frame can be read again and again.
    return *frame;
  }
  void Redraw() override {
    L("Redraw");
    // The callback may be empty. If it calls Redraw itself, it is entered again, since nothing
    // here stops the recursion.
    if (onRedraw) onRedraw();
  }
  // Only logged: the stored camera, plane and perspective values stay as they were.
  void ResetView() override { L("ResetView"); }
  int32_t BackColor() const override { return L("BackColor"), backColor; }
  void SetBackColor(int32_t rgb) override { backColor = rgb, L("SetBackColor", rgb); }
  int32_t DeviceContext() const override { return L("DeviceContext"), deviceContext; }
  int32_t ViewWidth() const override { return L("ViewWidth"), width; }
  int32_t ViewHeight() const override { return L("ViewHeight"), height; }
  bool Perspective() const override { return L("Perspective"), perspective; }
  void SetPerspective(bool on) override { perspective = on, L("SetPerspective", on); }
  int32_t ViewPlane() const override { return L("ViewPlane"), viewPlane; }
  void SetViewPlane(int32_t p) override { viewPlane = p, L("SetViewPlane", p); }
  void DrawGrid() override { L("DrawGrid"); }

  LumenLight& LightsItem(int32_t index) override {
    // One light object stands for every index. A reference kept from LightsItem(1) logs as item 2
    // once LightsItem(2) has been called, and both share the stored position and state.
    light_.index = index;  // logged with the light's own calls
    return light_;
  }
  LumenCamera& Camera() override { return camera_; }
  LumenCameraTool& CameraTool() override { return tool_; }

  // The grid, axes and line settings have no fields here, so the log is the only place to check
  // them.
  void SetGridExtent(double x, double y, double z) override { L("SetGridExtent", x, y, z); }
  void SetShowAxes(bool on) override { L("SetShowAxes", on); }
  void SetGridStep(int32_t step) override { L("SetGridStep", step); }
  void SetSmoothLines(bool on) override { L("SetSmoothLines", on); }

  void CreateOutlineFont(int32_t dc, int32_t& font, const std::string& face, int32_t a, int32_t b,
                         float& depth, int32_t& colour, int32_t& flags) override {
    font = nextFont;
    L("CreateOutlineFont", dc, face, a, b, depth, colour, flags);
  }
  Canvas& FrameCanvas() override { return canvas_; }
  RecordingCanvas& canvas() { return canvas_; }

  int32_t PickColour(float x, float y, const std::function<void()>& drawIds) override {
    L("PickColour", x, y);
    if (drawIds) drawIds();
    return pickColour;
  }

 private:
  template <class... A>
  void L(const char* name, const A&... a) const {
    log_.Add(detail::Call(name, a...));
  }
  CallLog& log_;
  Light light_;
  Cam camera_;
  Tool tool_;
  RecordingCanvas canvas_;  // logs into the view's log
};

}  // namespace orvel::fakes
