// Helpers for pixel tests: colour comparison with a tolerance, and the one way a failed
// test writes its picture out (a PNG in the test's working folder), so it can be looked at.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdlib>
#include <string>

#include "render/Lumen.h"

namespace orvel::testing {

struct Rgb {
  int r, g, b;
};

inline Rgb PixelAt(const RgbImage& img, int x, int y) {
  const uint8_t* p = img.At(x, y);
  return {p[0], p[1], p[2]};
}

inline bool Near(Rgb a, Rgb b, int tolerance = 8) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

inline Rgb Packed(int32_t rgb) { return {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF}; }

inline std::string ToString(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Writes the picture as a PNG named after the running test (and `tag`) into the working
// folder; returns its full path, for the failure message.
inline std::string DumpImage(const QImage& img, const std::string& tag = "") {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info ? info->test_suite_name() : "image") + "_" +
                     (info ? info->name() : "") + (tag.empty() ? "" : "_" + tag) + ".png";
  for (char& c : name)
    if (c == '/' || c == ' ') c = '_';
  const QString path = QDir::current().absoluteFilePath(QString::fromStdString(name));
  if (!img.save(path)) return "(" + name + " could not be written)";
  return path.toStdString();
}

inline std::string DumpImage(const RgbImage& img, const std::string& tag = "") {
  const QImage view(img.rgb.data(), img.width, img.height, img.width * 3, QImage::Format_RGB888);
  return DumpImage(view, tag);
}

// Counts the pixels of a rectangle that are near `colour`.
inline int CountNear(const RgbImage& img, Rgb colour, int x0, int y0, int x1, int y1,
                     int tolerance = 8) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += Near(PixelAt(img, x, y), colour, tolerance);
  return n;
}

// Counts the pixels of a rectangle that are not near `colour`.
inline int CountOther(const RgbImage& img, Rgb colour, int x0, int y0, int x1, int y1,
                      int tolerance = 8) {
  return (x1 - x0) * (y1 - y0) - CountNear(img, colour, x0, y0, x1, y1, tolerance);
}

}  // namespace orvel::testing
