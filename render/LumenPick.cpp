// Picking: the objects drawn once more in flat colours of their own into a hidden
// framebuffer with the last frame's camera, and the colour under one point read back.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>

#include "render/KeptShapes.h"
#include "render/LumenCore.h"
#include "scene/PackedRgb.h"

namespace orvel {

// Gives the packed colour under the point, or -1 when there is no callback, the frame size is
// empty, the point lies outside it, or the GL set-up fails. Where nothing was drawn the result is
// the packed black of the clear, so black cannot stand for an object.
int32_t LumenCore::PickColour(float x, float y, const std::function<void()>& drawIds) {
  const int32_t w = frameWidth_, h = frameHeight_;
  if (!drawIds || w <= 0 || h <= 0) return -1;
  const double ratio = PixelRatio();
  const double fx = std::floor(double(x) * ratio), fy = std::floor(double(y) * ratio);
  // Tested as doubles, before the casts, and written so that a NaN fails too. At a ratio of 1.5, x
  // = 10.5 becomes 15.75 and then column 15.
  if (!(fx >= 0 && fy >= 0 && fx < w && fy < h)) return -1;
  const int32_t px = int32_t(fx), py = int32_t(fy);
  if (!MakeCurrent()) return -1;

  // The view may draw in a framebuffer object of its own, so its binding is noted and put back at
  // the end instead of binding 0.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint fbo = 0, buffers[2] = {0, 0};
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenRenderbuffers(2, buffers);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);

  int32_t picked = -1;
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    // Saves the drawing state changed below, but not the matrices, which get a push and pop of
    // their own.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Every colour must reach the buffer exactly as given.
    for (GLenum cap :
         {GL_LIGHTING, GL_COLOR_MATERIAL, GL_BLEND, GL_DITHER, GL_LINE_SMOOTH, GL_POINT_SMOOTH,
          GL_POLYGON_SMOOTH, GL_FOG, GL_TEXTURE_2D, GL_ALPHA_TEST, GL_MULTISAMPLE, GL_CULL_FACE})
      glDisable(cap);
    glEnable(GL_DEPTH_TEST);
    // Over a depth cleared to 1 the nearest surface wins; at equal depth the one drawn first
    // stays.
    glDepthFunc(GL_LESS);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_FLAT);
    // Wireframes are thin; a wider line lets a click land on them without pixel aim.
    glLineWidth(3);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadMatrixd(frameProjection_.data());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixd(frameModelView_.data());
    inFrame_ = true;
    const prims::KeepShapesIn keep(shareGroup_);
    drawIds();
    inFrame_ = false;

    GLubyte rgba[4] = {0, 0, 0, 0};
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom and py from the top: with h = 480, py = 0 reads row 479.
    glReadPixels(px, h - 1 - py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    picked = PackRgb(rgba[0], rgba[1], rgba[2]);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
  }

  // Runs for an incomplete framebuffer too, where picked is still -1.
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  glDeleteRenderbuffers(2, buffers);
  glDeleteFramebuffers(1, &fbo);
  return picked;
}

}  // namespace orvel
