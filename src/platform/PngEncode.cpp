#include "platform/PngEncode.h"

#include <cstdint>
#include <vector>

#include "platform/StoreFormat.h"

namespace gloop {

namespace {

// Bits written least significant first, as deflate reads them.
class BitWriter {
 public:
  void Put(uint32_t bits, int count) {
    for (int i = 0; i < count; ++i) {
      acc_ |= ((bits >> i) & 1u) << n_;
      if (++n_ == 8) Flush();
    }
  }
  // Huffman codes go most significant bit first.
  void PutCode(uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Put((code >> i) & 1u, 1);
  }
  std::string Finish() {
    if (n_ > 0) Flush();
    return std::move(out_);
  }

 private:
  void Flush() {
    out_.push_back(static_cast<char>(acc_));
    acc_ = 0;
    n_ = 0;
  }
  std::string out_;
  uint32_t acc_ = 0;
  int n_ = 0;
};

// The fixed Huffman code of a literal or length symbol (0..287).
void PutSymbol(BitWriter& w, int sym) {
  if (sym < 144) w.PutCode(0x30 + sym, 8);
  else if (sym < 256) w.PutCode(0x190 + sym - 144, 9);
  else if (sym < 280) w.PutCode(sym - 256, 7);
  else w.PutCode(0xC0 + sym - 280, 8);
}

// A match of `length` (3..258) bytes, one byte back.
void PutRepeat(BitWriter& w, int length) {
  static constexpr int kBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static constexpr int kExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  int i = 28;
  while (kBase[i] > length) --i;
  PutSymbol(w, 257 + i);
  w.Put(static_cast<uint32_t>(length - kBase[i]), kExtra[i]);
  w.PutCode(0, 5);  // distance code 0: one byte back, no extra bits
}

// One fixed-code deflate block with runs of a repeated byte as matches, wrapped as zlib data.
std::string Zlib(const std::vector<uint8_t>& data) {
  BitWriter w;
  w.Put(1, 1);  // the last block
  w.Put(1, 2);  // fixed codes
  size_t i = 0;
  while (i < data.size()) {
    PutSymbol(w, data[i]);
    size_t run = 0;
    while (i + 1 + run < data.size() && data[i + 1 + run] == data[i] && run < 258) ++run;
    i += 1;
    if (run >= 3) {
      PutRepeat(w, static_cast<int>(run));
      i += run;
    }
  }
  PutSymbol(w, 256);
  uint32_t a = 1, b = 0;
  for (uint8_t v : data) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  const uint32_t adler = b << 16 | a;
  std::string out = "\x78\x01";
  out += w.Finish();
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>(adler >> s));
  return out;
}

void Put32(std::string& s, uint32_t v) {
  for (int k = 24; k >= 0; k -= 8) s.push_back(static_cast<char>(v >> k));
}

void Chunk(std::string& png, const char* type, const std::string& body) {
  Put32(png, static_cast<uint32_t>(body.size()));
  const std::string typed = std::string(type, 4) + body;
  png += typed;
  Put32(png, Crc32(typed));
}

}  // namespace

std::string EncodePng(const PixelImage& img) {
  const size_t stride = static_cast<size_t>(img.width) * 4;
  std::vector<uint8_t> raw;
  raw.reserve((stride + 1) * static_cast<size_t>(img.height));
  for (int y = 0; y < img.height; ++y) {
    const uint8_t* row = img.rgba.data() + y * stride;
    raw.push_back(1);  // each byte less the one a pixel to its left
    for (size_t x = 0; x < stride; ++x) raw.push_back(static_cast<uint8_t>(row[x] - (x >= 4 ? row[x - 4] : 0)));
  }
  std::string header;
  Put32(header, static_cast<uint32_t>(img.width));
  Put32(header, static_cast<uint32_t>(img.height));
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive, plain
  std::string png = "\x89PNG\r\n\x1a\n";
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", Zlib(raw));
  Chunk(png, "IEND", "");
  return png;
}

}  // namespace gloop
