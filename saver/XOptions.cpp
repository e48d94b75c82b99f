// Parsing of the screensaver's X screen saver options.
#include "saver/XOptions.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace orvel::saver {
namespace {

// Strict parsers for a speed, a set of axes and a window id feed one pass over the command-line
// words, which fills the options and keeps the first error. A parser must use up its whole text,
// so "1.5x" is no speed. Whether an error is reported or the command line is declined with nullopt
// is settled only after the pass, because -root or -window-id may follow the bad word.
std::optional<float> ParseSpeed(const std::string& s) {
  float v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars also accepts "inf" and "nan", which the isfinite test turns away.
  if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

// Letters may come in any order and case: "Zx" gives {1, 0, 1}.
std::optional<std::array<float, 3>> ParseAxes(const std::string& s) {
  if (s.empty() || s.size() > 3) return std::nullopt;
  std::array<float, 3> axes{0, 0, 0};
  for (char c : s) {
    const int i = (c == 'x' || c == 'X')   ? 0
                  : (c == 'y' || c == 'Y') ? 1
                  : (c == 'z' || c == 'Z') ? 2
                                           : -1;
    // A component already set means a repeated letter, so "xx" fails. The test for -1 must come
    // first, as it guards the index.
    if (i < 0 || axes[i] != 0) return std::nullopt;
    axes[i] = 1;
  }
  return axes;
}

}  // namespace

std::optional<unsigned long> ParseWindowId(const std::string& text) {
  std::string_view s = text;
  int base = 10;
  // from_chars takes no 0x prefix, so it is cut off here. A bare "0x" stays decimal and fails at
  // the x.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    s.remove_prefix(2);
    base = 16;
  }
  unsigned long v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  // unsigned long can be wider than 32 bits, hence the explicit upper bound; 0 is refused because
  // it stands for the root window.
  if (s.empty() || ec != std::errc() || p != s.data() + s.size() || v == 0 || v > 0xFFFFFFFFul)
    return std::nullopt;
  return v;
}

std::optional<Result<XRunOptions>> ParseXRunOptions(const std::vector<std::string>& words,
                                                    const char* screensaverWindow) {
  using Out = Result<XRunOptions>;
  XRunOptions o;
  bool root = false, explicitWindow = false;
  std::optional<std::string> error;
  auto fail = [&](std::string message) {
    if (!error) error = std::move(message);
  };
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    const bool hasValue = i + 1 < words.size();
    if (w == "-root" || w == "--root") {
      root = true;
    } else if (w == "-fps" || w == "--fps") {
      o.fps = true;
    } else if (w == "-window-id" || w == "--window-id") {
      // Set before the value is checked, so a missing or bad id is reported instead of ending in
      // nullopt.
      explicitWindow = true;
      if (!hasValue) {
        fail(w + " needs a window id");
        continue;
      }
      const std::string& v = words[++i];
      if (auto id = ParseWindowId(v)) {
        o.window = *id;
        o.windowName = v;
      } else
        fail("bad window id \"" + v + "\": expected a decimal or 0x-hexadecimal number");
    } else if (w == "-scene" || w == "--scene") {
      if (!hasValue) {
        fail(w + " needs a scene file");
        continue;
      }
      // The next word is taken whatever it looks like: "-scene -root" names a scene "-root" and
      // leaves root false.
      o.scene = words[++i];
    } else if (w == "-speed" || w == "--speed") {
      if (!hasValue) {
        fail(w + " needs a speed");
        continue;
      }
      const std::string& v = words[++i];
      o.speed = ParseSpeed(v);
      if (!o.speed) fail("bad speed \"" + v + "\": expected a number of degrees a frame");
    } else if (w == "-axes" || w == "--axes") {
      if (!hasValue) {
        fail(w + " needs the axes, such as xyz");
        continue;
      }
      const std::string& v = words[++i];
      o.axes = ParseAxes(v);
      if (!o.axes) fail("bad axes \"" + v + "\": expected one to three of the letters x, y, z");
    } else {
      fail("unknown option \"" + w + "\"");
    }
  }

  const bool fromEnvironment = screensaverWindow && *screensaverWindow;
  if (!root && !explicitWindow) {
    // Only the environment names a window: ours only when every word is an option.
    if (!fromEnvironment || error) return std::nullopt;
  }
  if (error) return Out::Fail(*error);
  // After -window-id the variable is not even parsed. With -root and no variable, window stays 0.
  if (!explicitWindow && fromEnvironment) {
    const auto id = ParseWindowId(screensaverWindow);
    if (!id)
      return Out::Fail(std::string("bad XSCREENSAVER_WINDOW \"") + screensaverWindow +
                       "\": expected a window id");
    o.window = *id;
    o.windowName = screensaverWindow;
  }
  return Out(o);
}

}  // namespace orvel::saver
