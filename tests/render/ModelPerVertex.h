// The imported model drawn point by point, as the grouping rule reads: the reference form
// the renderer's buffered drawing is compared with, in the pixel tests and the benchmarks.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "render/Model.h"

namespace orvel::testing {

// A strip gets its colour once after glBegin, a fan before each of its points and once
// more before the row that ends it.
inline void DrawModelPerVertex() {
  const ModelRow* r = ModelRows.data();
  int32_t i = 0, j = 0;
  while (i <= ModelCount) {
    if (r[i].Values[0] == 0) {
      glBegin(GL_TRIANGLE_STRIP);
      glColor3f(float(i), 1, 2);
      for (j = i; j <= ModelCount && r[j].Values[0] == 0; ++j)
        glVertex3f(float(r[j].Values[1]), float(r[j].Values[2]), float(r[j].Values[3]));
    } else {
      glBegin(GL_TRIANGLE_FAN);
      for (j = i; j <= ModelCount; ++j) {
        glColor3f(float(i), 40, 2);
        if (r[j].Values[0] != 2) break;
        glVertex3f(float(r[j].Values[1]), float(r[j].Values[2]), float(r[j].Values[3]));
      }
    }
    glEnd();
    i = j + 1;
  }
}

}  // namespace orvel::testing
