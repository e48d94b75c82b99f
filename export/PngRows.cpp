// PNG rows through libpng. libpng reports its errors by longjmp: every call into it sits in
// a small function without C++ objects, so the jump skips no destructor.
#include "export/PngRows.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <string>
#include <vector>

namespace orvel {

// What the writer shares with libpng's callbacks, which get it as a raw pointer, so it sits on the
// heap at an address that stays put. Encoded bytes collect in `pending` and leave through `out`;
// `rows` tells AddRows when the picture is complete.
struct PngRowWriter::State {
  int32_t width = 0, height = 0;
  bool alpha = false;
  PngBytes out;
  png_structp png = nullptr;
  png_infop info = nullptr;
  bool started = false, writeFailed = false;
  int32_t rows = 0;              // rows written so far
  std::string error;             // libpng's own words of its failure
  std::vector<uint8_t> pending;  // bytes gathered for the next hand-over
  std::vector<uint8_t> row;      // one row in the file's channels
  // Once `out` has refused a piece it is not called again, and every later Flush reports failure.
  // With nothing pending and no failure it succeeds without calling `out`.
  bool Flush() {
    if (pending.empty() || writeFailed) return !writeFailed;
    writeFailed = !out(pending);
    pending.clear();
    return !writeFailed;
  }
};

namespace {

// Bytes are handed on in pieces of about this size: few writes, little memory.
constexpr size_t kPiece = 1 << 20;

using State = PngRowWriter::State;

// The message is kept in the state because the jump discards everything else. It lands at the
// setjmp of the helper now running, which returns false, and AddRows then reads the text.
void OnError(png_structp png, png_const_charp message) {
  auto* s = static_cast<State*>(png_get_error_ptr(png));
  if (s && message) s->error = message;
  png_longjmp(png, 1);
}
// Set so that libpng does not fall back on printing its warnings itself.
void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, size_t size) {
  auto* s = static_cast<State*>(png_get_io_ptr(png));
  s->pending.insert(s->pending.end(), data, data + size);
  // A refused piece is raised as a libpng error, the way to stop libpng in the middle of a call.
  if (s->pending.size() >= kPiece && !s->Flush()) png_error(png, "the file cannot be written");
}
// Does nothing, since pieces are flushed by size, but it must be given: libpng's default would
// treat the state pointer as a FILE.
void OnFlush(png_structp) {}

bool StartPng(State* s) {
  // Each helper sets its own jump target, because one is valid only while the function that set it
  // is still running.
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_set_write_fn(s->png, s, OnWrite, OnFlush);
  png_set_compression_level(s->png, kPngLevel);
  png_set_IHDR(s->png, s->info, png_uint_32(s->width), png_uint_32(s->height), 8,
               s->alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(s->png, s->info);
  return true;
}

bool WriteRow(State* s, png_const_bytep row) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_write_row(s->png, row);
  return true;
}

bool EndPng(State* s) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_write_end(s->png, s->info);
  return true;
}

}  // namespace

PngRowWriter::PngRowWriter(int32_t width, int32_t height, bool alpha, PngBytes out)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.width = width, s.height = height, s.alpha = alpha, s.out = std::move(out);
  // A failed creation leaves png or info null, which the first AddRows reports, as a constructor
  // has no Status to return.
  s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, OnError, OnWarning);
  if (s.png) s.info = png_create_info_struct(s.png);
}

PngRowWriter::~PngRowWriter() {
  if (state_->png) png_destroy_write_struct(&state_->png, state_->info ? &state_->info : nullptr);
}

Status PngRowWriter::AddRows(const RgbaImage& band) {
  State& s = *state_;
  auto fail = [&s](const std::string& words) {
    // Checked first, so a refused write is reported as an I/O fault and not as an encoder error
    // with the text from OnWrite.
    if (s.writeFailed) return Status::Fail(Fault::System(EIO));
    return Status::Fail(Fault::Of(FaultKind::kPictureEncoder).Field("PNG").Detail(words));
  };
  if (!s.png || !s.info) return fail("libpng cannot start");
  // The last test also refuses surplus rows: with 96 of 100 written, a band of 5 fails before any
  // of it is encoded.
  if (s.width < 1 || s.height < 1 || band.width != s.width ||
      band.rgba.size() < size_t(band.width) * size_t(band.height) * 4 ||
      band.height > s.height - s.rows)
    return fail("rows that do not fit the picture");
  // The header waits for the first band that passes the checks, and is written once.
  if (!s.started) {
    if (!StartPng(&s)) return fail(s.error);
    s.started = true;
  }
  const int channels = s.alpha ? 4 : 3;
  s.row.resize(size_t(s.width) * channels);
  for (int32_t y = 0; y < band.height; ++y) {
    const uint8_t* in = band.At(0, y);
    if (s.alpha) {
      // With alpha the band's layout already matches the file's, so rows go to libpng without a
      // copy; otherwise they are repacked into s.row.
      if (!WriteRow(&s, in)) return fail(s.error);
    } else {
      uint8_t* o = s.row.data();
      for (int32_t x = 0; x < s.width; ++x, in += 4, o += 3)
        o[0] = in[0], o[1] = in[1], o[2] = in[2];
      if (!WriteRow(&s, s.row.data())) return fail(s.error);
    }
    ++s.rows;
  }
  // The end of the file may only follow the last row. The Flush after it hands over what remains
  // below kPiece, which OnWrite would have kept waiting.
  if (s.rows == s.height) {
    if (!EndPng(&s)) return fail(s.error);
    if (!s.Flush()) return fail("the file cannot be written");
  }
  return Status::Ok();
}

// Testing `started` keeps a writer of height 0, where both counts are 0, from passing as finished.
bool PngRowWriter::Finished() const { return state_->rows == state_->height && state_->started; }

}  // namespace orvel
