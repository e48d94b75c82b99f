// The editor's grid as its view draws it at the start settings (step 1, extent 30, the axes
// shown, smoothed and blended lines), for the bare programs that compare with its frames.
#pragma once

#include <GL/gl.h>

namespace orvel::bench {

inline void DrawEditorGrid() {
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT |
               GL_DEPTH_BUFFER_BIT | GL_HINT_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_LINE_SMOOTH);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  constexpr int n = 30;
  glColor3f(0.6f, 0.6f, 0.6f);
  glLineWidth(1);
  glBegin(GL_LINES);
  for (int i = -n; i <= n; ++i) {
    glVertex3d(-n, 0, i), glVertex3d(n, 0, i);
    glVertex3d(i, 0, -n), glVertex3d(i, 0, n);
  }
  glEnd();
  glLineWidth(2);
  glBegin(GL_LINES);
  glColor3f(1, 0.2f, 0.2f), glVertex3d(-n, 0, 0), glVertex3d(n, 0, 0);
  glColor3f(0.2f, 1, 0.2f), glVertex3d(0, -n, 0), glVertex3d(0, n, 0);
  glColor3f(0.3f, 0.4f, 1), glVertex3d(0, 0, -n), glVertex3d(0, 0, n);
  glEnd();
  glPopAttrib();
}

}  // namespace orvel::bench
