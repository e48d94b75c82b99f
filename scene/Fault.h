// What went wrong at a file boundary, as a kind and its values rather than prose: the
// command line words it in English (FaultEnglish), the editor in Russian from its own
// table, and orvel-scene takes its exit code from the kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvel {

// Every kind a library reports. A new kind needs a row in each wording table (a test
// walks them all).
enum class FaultKind : uint8_t {
  kText,                  // a library's own English text, not yet given a kind: detail
  kSystem,                // a system call failed: err
  kCannotWrite,           // file cannot be written: err
  kNoFileName,            // an empty file name
  kNotARegularFile,       // the name is neither a file nor a folder (a device, a socket)
  kSceneSignature,        // too short for a scene file's signature
  kSceneEndsInside,       // a scene file ends inside field
  kSceneNegativeText,     // field has a negative length, count
  kSceneTextPastEnd,      // field runs past the end of the record
  kSceneTextsTooLong,     // the texts take count bytes, at most limit fit
  kNothingToRead,         // no view to read pixels from, or the rectangle lies outside it
  kUnreadablePixels,      // the view's pixels could not be read
  kNoPicture,             // a picture without pixels was handed to an encoder
  kBmpTooLarge,           // a picture too large for a BMP file
  kPictureNotPositive,    // the picture's size field ("WxH") is not positive
  kPictureTooLarge,       // the picture's size field is larger than limit on a side
  kSupersample,           // supersampling count is not 1 to limit
  kFramebufferTooSmall,   // OpenGL cannot draw a framebuffer of count pixels on a side
  kGraphics,              // the offscreen OpenGL view failed: detail
  kPictureEncoder,        // the picture writer failed: field (format), detail
  kUnknownPictureType,    // file's extension is none of the picture types
  kUnknownAnimationType,  // file's extension is none of the animation types
  kNoFolderName,          // a frame folder's name file has no folder name
  kFolderIsAFile,         // a frame folder's name file is a file that is not a folder
  kProgramMissing,        // making field (a format) needs the program detail, not on PATH
  kProgramStopped,        // the video program detail stopped reading frames
  kProgramNotStarted,     // the video program detail could not be started
  kProgramFailed,         // the video program detail failed to make the video
  kNoTransparency,        // field (a format) has no transparency
  kAnimationSize,         // field (a format) pictures are 1 to limit pixels on a side
  kAnimationSpeed,        // frames per second must be above 0
  kNoFrames,              // an animation needs a frame
  kFrameSize,             // a frame's size differs from the animation's
  kFrameShort,            // a frame has fewer pixels than its size
  kAnimationEncoder,      // the encoder of field (a format) failed: detail
  kNothingToExport,       // the scene has no surface to write
  kUnknownExportFormat,   // the extension is none of the mesh formats field lists
  kExportScale,           // the scale is not a number above 0
  kMeshWriter,            // the mesh writer of field (a format) failed: detail
  kScaledCoordinate,      // coordinate field leaves a file's numbers at this scale: detail
  kNothingToFrame,        // a framing found nothing drawn
  kVideoNotWhole,         // the video program's file is not whole: detail
  kNotAMeshName,          // the name's extension is none of the mesh formats
  kCannotOpen,            // file cannot be opened for reading: err
  kCannotRead,            // file cannot be read: err
  kReadFolder,            // file is a folder, not a file to read
  kReadNotRegular,        // file is not a regular file (a device, a FIFO)
  kCutShort,              // file got shorter while it was read
  kMeshContent,           // the file breaks the rules of format field: detail
  kEmptyModelFile,        // the model file is empty
  kNoTriangles,           // the model file draws nothing (points, lines, slices)
  kNotEnoughMemory,       // not enough memory for field
  kTooManyTriangles,      // more triangles than limit
  kTooManyNodes,          // more field (nodes, objects) than limit
  kNestedTooDeep,         // field nest deeper than limit
  kModelTooLarge,         // model and side files beyond limit bytes
  kSideFileNoName,        // a side file's name is empty
  kOutsideModelFolder,    // side file field lies outside the model's folder
  kLinkInModelFolder,     // side file field is a symbolic link
  kSideFileTooLarge,      // side file field of count bytes beyond the limit left
  kSideFileMissing,       // side file field does not exist
  kCancelled,             // the user stopped the work
  kCount                  // not a kind: how many there are
};

inline constexpr int kFaultKinds = int(FaultKind::kCount);

struct Fault {
  FaultKind kind = FaultKind::kText;
  std::string file;    // the file it concerns, when the library knows it
  std::string field;   // a field, a size, a format's name
  int64_t count = 0;   // a number: a size, a length
  int64_t limit = 0;   // the limit that number broke
  int err = 0;         // the system's error number
  std::string detail;  // a library's or the system's own English words, for the command line
  std::string where;  // in English, put before the words as "where: " (the file a reader met it in)

  // A kind and its values, in the order most kinds need them.
  static Fault Of(FaultKind kind) {
    Fault f;
    f.kind = kind;
    return f;
  }
  static Fault System(int err) {
    Fault f = Of(FaultKind::kSystem);
    f.err = err;
    return f;
  }
  static Fault Text(std::string text) {
    Fault f;
    f.detail = std::move(text);
    return f;
  }
  Fault& File(std::string name) { return file = std::move(name), *this; }
  Fault& Field(std::string value) { return field = std::move(value), *this; }
  Fault& Count(int64_t value) { return count = value, *this; }
  Fault& Limit(int64_t value) { return limit = value, *this; }
  Fault& Detail(std::string words) { return detail = std::move(words), *this; }
  Fault& Where(std::string name) { return where = std::move(name), *this; }
  Fault& Err(int value) { return err = value, *this; }
};

// One row of a wording table: a kind and its words, with placeholders. A table holds one
// row a kind in the enum's order, which InKindOrder checks at compile time.
struct FaultWording {
  FaultKind kind;
  const char* text;
};

template <size_t N>
constexpr bool InKindOrder(const FaultWording (&table)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (int(table[i].kind) != int(i)) return false;
  return N == size_t(kFaultKinds);
}

// The table's words for `kind`; null for kCount.
template <size_t N>
constexpr const char* WordingOf(const FaultWording (&table)[N], FaultKind kind) {
  const int i = int(kind);
  return i >= 0 && size_t(i) < N ? table[i].text : nullptr;
}

// Fills a wording's placeholders {file} {field} {count} {limit} {detail} with the fault's
// values, and {errno} with `errText` (the system's text for its number, in the reader's
// language). Unknown placeholders stay as written.
std::string FillFaultWording(const char* wording, const Fault& f, const std::string& errText);

// The English words of a kind, with its placeholders; null only for kCount.
const char* FaultEnglishWording(FaultKind kind);

// The fault in English, as the command line prints it.
std::string FaultEnglish(const Fault& f);

}  // namespace orvel
