// Run-length BMP pixels. Every pair is read only when both its bytes are there, every stretch only when
// all its bytes are; a pixel is written only inside the picture, so no input reaches outside either.
#include "platform/formats/bmp_run_length.h"
#include "platform/device/failure.h"

#include <cstring>

namespace plat {
namespace {

class RunPainter {
 public:
  RunPainter(int bits, std::span<const uint8_t> palette, Picture& out)
      : bits_(bits), palette_(palette), out_(out) {}

  bool done() const { return y_ >= out_.height; }

  // count pixels from one byte: the same index for 8 bits, the two halves in turn for 4.
  void run(int count, uint8_t value) {
    for (int i = 0; i < count; ++i) paint(bits_ == 8 ? value : (i % 2 ? value & 0x0F : value >> 4));
  }

  // count plain indices from bytes; the caller has checked that they are there.
  void stretch(int count, const uint8_t* bytes) {
    for (int i = 0; i < count; ++i)
      paint(bits_ == 8 ? bytes[i] : (i % 2 ? bytes[i / 2] & 0x0F : bytes[i / 2] >> 4));
  }

  void endOfRow() {
    x_ = 0;
    ++y_;
  }

  void jump(int right, int up) {
    x_ += right;
    y_ += up;
  }

 private:
  void paint(uint32_t index) {
    if (x_ < out_.width && !done() && index * 3 + 3 <= palette_.size())
      std::memcpy(out_.pixels.data() + (size_t(out_.height - 1 - y_) * out_.width + x_) * 3,
                  &palette_[index * 3], 3);
    ++x_;
  }

  const int bits_;
  const std::span<const uint8_t> palette_;
  Picture& out_;
  int64_t x_ = 0;
  int64_t y_ = 0;
};

}  // namespace

bool expandBmpRunLength(std::span<const uint8_t> data, int bits, std::span<const uint8_t> palette,
                        Picture& out, std::string& error) {
  RunPainter painter(bits, palette, out);
  size_t at = 0;
  while (!painter.done()) {
    if (data.size() - at < 2) return fail(error, "bad BMP: the run-length data ends early");
    const uint8_t count = data[at], value = data[at + 1];
    at += 2;
    if (count > 0) {
      painter.run(count, value);
    } else if (value == 0) {
      painter.endOfRow();
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      if (data.size() - at < 2) return fail(error, "bad BMP: the run-length data ends early");
      painter.jump(data[at], data[at + 1]);
      at += 2;
    } else {
      // A stretch of plain indices, padded to a whole number of 16-bit words.
      size_t bytes = bits == 8 ? value : (value + 1) / 2;
      if (data.size() - at < bytes) return fail(error, "bad BMP: the run-length data ends early");
      painter.stretch(value, data.data() + at);
      at += (bytes + 1) & ~size_t(1);
      at = std::min(at, data.size());
    }
  }
  return true;
}

}  // namespace plat
