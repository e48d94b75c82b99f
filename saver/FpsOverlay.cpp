// The frame rate drawn in a corner with the X server's fixed font.
#include "saver/FpsOverlay.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <time.h>

#include <string>

namespace orvel::saver {
namespace {

// Paints the measured frame rate over a finished picture. Draw counts the frame, has Load build
// one display list per character the first time there is a picture size, then draws box and text
// in pixel units, with GL attributes and both matrices saved around it.
constexpr int kFirstChar = ' ', kChars = '~' - ' ' + 1;
constexpr int kMargin = 4;  // between the box's edge and the text

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

}  // namespace

FpsOverlay::~FpsOverlay() {
  if (lists_ && glXGetCurrentContext()) glDeleteLists(lists_, kChars);
}

bool FpsOverlay::Load() {
  if (tried_) return lists_ != 0;
  // Set before the attempt, so a failed load is not repeated each frame and the overlay stays
  // undrawn.
  tried_ = true;
  Display* d = glXGetCurrentDisplay();
  if (!d) return false;
  XFontStruct* font = XLoadQueryFont(d, "fixed");
  if (!font) return false;
  const GLuint lists = glGenLists(kChars);
  if (lists) {
    glXUseXFont(font->fid, kFirstChar, kChars, GLint(lists));
    ascent_ = font->ascent;
    descent_ = font->descent;
    charWidth_ = font->max_bounds.width;
    lists_ = lists;
  }
  XFreeFont(d, font);
  return lists_ != 0;
}

void FpsOverlay::Draw(int width, int height) {
  // Counted ahead of the early return, so the rate stays right while nothing can be drawn.
  rate_.Frame(Now());
  if (width <= 0 || height <= 0 || !Load()) return;
  const std::string text = rate_.Text();

  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glViewport(0, 0, width, height);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_FOG);

  const int textWidth = charWidth_ * int(text.size());
  glColor3f(0, 0, 0);
  glRecti(0, 0, textWidth + 2 * kMargin, ascent_ + descent_ + 2 * kMargin);
  glColor3f(1, 1, 1);
  glRasterPos2i(kMargin, kMargin + descent_);
  // Character codes index the lists directly: 'F' is 70, so it calls list lists_ + 38.
  glListBase(lists_ - kFirstChar);
  glCallLists(GLsizei(text.size()), GL_UNSIGNED_BYTE, text.data());

  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glPopAttrib();
}

}  // namespace orvel::saver
