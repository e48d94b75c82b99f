// The English wording of every fault kind, and the filling of a wording's placeholders.
#include "scene/Fault.h"

#include <cerrno>
#include <cstring>

#include "scene/ErrnoText.h"

namespace orvel {
namespace {

// One row a kind, in the enum's order.
constexpr FaultWording kEnglish[] = {
    {FaultKind::kText, "{detail}"},
    {FaultKind::kSystem, "{errno}"},
    {FaultKind::kCannotWrite, "cannot write \"{file}\": {errno}"},
    {FaultKind::kNoFileName, "no file name"},
    {FaultKind::kNotARegularFile, "not a regular file"},
    {FaultKind::kSceneSignature, "not a scene file: too short for the signature"},
    {FaultKind::kSceneEndsInside, "not a scene file: it ends inside {field}"},
    {FaultKind::kSceneNegativeText, "not a scene file: {field} has a negative length ({count})"},
    {FaultKind::kSceneTextPastEnd, "not a scene file: {field} runs past the end of the record"},
    {FaultKind::kSceneTextsTooLong,
     "the texts take {count} bytes, at most {limit} fit in the scene record"},
    {FaultKind::kNothingToRead,
     "nothing to read: no OpenGL view, or the rectangle lies outside it"},
    {FaultKind::kUnreadablePixels, "the view's pixels could not be read"},
    {FaultKind::kNoPicture, "no picture to write"},
    {FaultKind::kBmpTooLarge, "picture too large for a BMP file"},
    {FaultKind::kPictureNotPositive, "the picture's size {field} is not positive"},
    {FaultKind::kPictureTooLarge,
     "the picture's size {field} is larger than {limit} pixels on a side"},
    {FaultKind::kSupersample, "supersampling {count} is not 1 to {limit}"},
    {FaultKind::kFramebufferTooSmall,
     "OpenGL cannot draw a framebuffer of {count} pixels on a side"},
    {FaultKind::kGraphics, "{detail}"},
    {FaultKind::kPictureEncoder, "cannot encode {field}: {detail}"},
    {FaultKind::kUnknownPictureType, "the name does not end in .png, .jpg, .jpeg or .bmp"},
    {FaultKind::kUnknownAnimationType,
     "the name does not end in .webp, .gif, .mp4, .webm or \"/\" (a folder of PNG frames)"},
    {FaultKind::kNoFolderName, "\"{file}\": no folder name"},
    {FaultKind::kFolderIsAFile,
     "cannot write \"{file}\": a file that is not a folder has that name"},
    {FaultKind::kProgramMissing,
     "making {field} needs the program \"ffmpeg\", which is not on PATH (install it, or "
     "write .webp, .gif or a folder of PNG frames)"},
    {FaultKind::kProgramStopped, "ffmpeg stopped reading frames"},
    {FaultKind::kProgramNotStarted, "ffmpeg could not be started"},
    {FaultKind::kProgramFailed, "ffmpeg failed to make the video"},
    {FaultKind::kNoTransparency, "{field} has no transparency"},
    {FaultKind::kAnimationSize, "{field} pictures are 1 to {limit} pixels on a side"},
    {FaultKind::kAnimationSpeed, "frames per second must be above 0"},
    {FaultKind::kNoFrames, "an animation needs a frame"},
    {FaultKind::kFrameSize, "a frame's size differs from the animation's"},
    {FaultKind::kFrameShort, "a frame has fewer pixels than its size"},
    {FaultKind::kAnimationEncoder, "{field}: {detail}"},
    {FaultKind::kNothingToExport, "the scene has no surface to write"},
    {FaultKind::kUnknownExportFormat, "unknown format: the known extensions are {field}"},
    {FaultKind::kExportScale, "the scale must be a number above 0"},
    {FaultKind::kMeshWriter, "{field}: {detail}"},
    {FaultKind::kScaledCoordinate, "{detail}"},
    {FaultKind::kNothingToFrame,
     "there is nothing to frame: the scene draws no object and no model"},
    {FaultKind::kVideoNotWhole,
     "the video ffmpeg wrote is not whole (is the disk full?): {detail}"},
    {FaultKind::kNotAMeshName, "not a mesh file name"},
    {FaultKind::kCannotOpen, "cannot open {file}: {errno}"},
    {FaultKind::kCannotRead, "cannot read {file}: {errno}"},
    {FaultKind::kReadFolder, "cannot read {file}: it is a folder"},
    {FaultKind::kReadNotRegular, "cannot read {file}: it is not a regular file"},
    {FaultKind::kCutShort, "{file} was cut short while it was read"},
    {FaultKind::kMeshContent, "{detail}"},
    {FaultKind::kEmptyModelFile, "the file is empty"},
    {FaultKind::kNoTriangles,
     "the file has no triangles (only points, lines or slices, which draw nothing)"},
    {FaultKind::kNotEnoughMemory, "not enough memory for {field}"},
    {FaultKind::kTooManyTriangles, "more than the {limit} triangles a model may have"},
    {FaultKind::kTooManyNodes, "more than the {limit} {field} a model may have"},
    {FaultKind::kNestedTooDeep, "{field} nest deeper than {limit}"},
    {FaultKind::kModelTooLarge,
     "the model and its side files are larger than the {limit} bytes of its reading budget"},
    {FaultKind::kSideFileNoName, "a side file has no name"},
    {FaultKind::kOutsideModelFolder, "file outside the model's folder: {field}"},
    {FaultKind::kLinkInModelFolder, "side file is a symbolic link: {field}"},
    {FaultKind::kSideFileTooLarge,
     "{field} ({count} bytes) is larger than what is left of the model's reading budget "
     "({limit} bytes)"},
    {FaultKind::kSideFileMissing, "cannot read \"{field}\": no such file"},
    {FaultKind::kCancelled, "cancelled"},
};

// WordingOf indexes the table by the kind's number and never looks at the row's own kind, so a row
// out of place would give one fault another's words. The build stops here instead: a swapped row
// or one left out in the middle breaks the match of kind and index, and one left out at the end
// breaks the count.
static_assert(InKindOrder(kEnglish), "one English wording a fault kind, in the enum's order");

}  // namespace

// Walks the wording once, copying plain characters and replacing each braced name by the fault's
// value. With field "nodes" and limit 100, "more than the {limit} {field} a model may have"
// becomes "more than the 100 nodes a model may have". A value the fault never set goes in as its
// default, an empty string or 0.
std::string FillFaultWording(const char* wording, const Fault& f, const std::string& errText) {
  std::string out;
  for (const char* p = wording; *p;) {
    // The search for the closing brace runs only from an opening one and takes the first it finds;
    // `close` stays null for ordinary characters.
    const char* close = *p == '{' ? std::strchr(p, '}') : nullptr;
    // An opening brace with no closing brace after it also lands here, so it is copied as plain
    // text and the walk moves on by one character.
    if (!close) {
      out += *p++;
      continue;
    }
    // The text strictly between the braces: for "{file}", `p + 1` points at the "f" and `close` at
    // the "}", which the range leaves out. "{}" gives an empty name, which matches no branch and
    // is copied with its braces.
    const std::string name(p + 1, close);
    if (name == "file")
      out += f.file;
    else if (name == "field")
      out += f.field;
    else if (name == "count")
      out += std::to_string(f.count);
    else if (name == "limit")
      out += std::to_string(f.limit);
    else if (name == "detail")
      out += f.detail;
    else if (name == "errno")
      out += errText;
    else
      out.append(p, close + 1);
    // Continues after the closing brace in the wording, not in `out`, so inserted values are not
    // scanned again: a file named "{count}" keeps its braces in the message.
    p = close + 1;
  }
  return out;
}

const char* FaultEnglishWording(FaultKind kind) { return WordingOf(kEnglish, kind); }

// The prefix from `where` is added after the placeholders are filled, so braces in it stay as they
// are. A kSideFileNoName fault with `where` "m.obj" reads "m.obj: a side file has no name".
std::string FaultEnglish(const Fault& f) {
  const char* wording = FaultEnglishWording(f.kind);
  // A kind with no row falls back to the bare `detail`. An `err` of 0 means no error number was
  // recorded, and its system text would not describe a failure, so EIO's input/output error stands
  // in wherever the wording has {errno}.
  const std::string words =
      wording ? FillFaultWording(wording, f, ErrnoText(f.err ? f.err : EIO)) : f.detail;
  return f.where.empty() ? words : f.where + ": " + words;
}

}  // namespace orvel
