/*
 * All rows are filtered and compressed before the first byte goes out, because a PNG chunk states
 * its length ahead of its data. If compression does not pay, the rows are requested and filtered
 * again and written as stored zlib blocks, whose total length can be computed beforehand. Both
 * ways share the filter choice and the trailer from the first pass, so the row callback must give
 * the same bytes each time.
 */
#include "export/png_stream.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "export/zlib_stream.h"

namespace vellamir::exporting {

namespace {

constexpr std::uint32_t kBytesPerPixel = 3;

// Entry n is the CRC-32 remainder of the byte n, with the polynomial in its bit-reversed form, so
// that a chunk's CRC advances a byte at a time instead of a bit at a time.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

std::string BigEndian(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>((value >> 16) & 0xFF),
          static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

// One chunk: its length, its type and data (both under the CRC), the CRC.
class Chunk {
 public:
  // The length goes straight to the stream, since the CRC does not cover it, while the type goes
  // through Add. The bytes added later must come to exactly `length`, as nothing goes back to
  // correct it.
  Chunk(std::ostream& out, std::uint32_t length, std::string_view type) : out_(out) {
    out_ << BigEndian(length);
    Add(type);
  }
  void Add(std::string_view bytes) {
    for (const char byte : bytes) crc_ = kCrcTable[(crc_ ^ static_cast<std::uint8_t>(byte)) & 0xFFU] ^ (crc_ >> 8);
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void Add(std::span<const std::uint8_t> bytes) {
    Add(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  // The CRC starts as all ones and is inverted at the end, as PNG requires.
  void End() { out_ << BigEndian(~crc_); }

 private:
  std::ostream& out_;
  std::uint32_t crc_ = 0xFFFFFFFFU;
};

// Picks whichever of left (a), up (b) and upper left (c) is nearest to a + b - c, with ties going
// in that order, which a decoder must repeat exactly. For 10, 20 and 12 the estimate is 18, the
// distances are 8, 2 and 6, and the result is 20.
std::uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Filters `row` by PNG filter `type` (0 none, 1 sub, 2 up, 3 average, 4
// Paeth) against `above` (zeros above the first row) into `out`, after the
// type's byte; returns the sum of the bytes' absolute values as signed.
int Filter(int type, std::span<const std::uint8_t> row, std::span<const std::uint8_t> above, std::uint8_t* out) {
  out[0] = static_cast<std::uint8_t>(type);
  int sum = 0;
  for (std::size_t i = 0; i < row.size(); ++i) {
    // Prediction uses the same channel of the pixel to the left, three bytes back; the first pixel
    // has none and takes 0.
    const int left = i >= kBytesPerPixel ? row[i - kBytesPerPixel] : 0;
    const int up = above[i];
    const int upLeft = i >= kBytesPerPixel ? above[i - kBytesPerPixel] : 0;
    int predicted = 0;
    switch (type) {
      case 1:
        predicted = left;
        break;
      case 2:
        predicted = up;
        break;
      case 3:
        predicted = (left + up) >> 1;
        break;
      case 4:
        predicted = Paeth(left, up, upLeft);
        break;
      default:
        break;
    }
    // The difference wraps modulo 256: 2 predicted as 5 is stored as 253, which the sum reads as
    // -3 and counts as 3.
    const auto filtered = static_cast<std::uint8_t>(row[i] - predicted);
    out[i + 1] = filtered;
    sum += std::abs(static_cast<int>(static_cast<std::int8_t>(filtered)));
  }
  return sum;
}

// Asks for every row in turn and hands on each one filtered.
void ForEachFilteredRow(std::uint32_t width, std::uint32_t height, const PngRows& rows,
                        const std::function<void(std::span<const std::uint8_t>)>& take) {
  const std::size_t stride = static_cast<std::size_t>(width) * kBytesPerPixel;
  std::vector<std::uint8_t> above(stride, 0);
  std::vector<std::uint8_t> row(stride);
  std::vector<std::uint8_t> best(stride + 1);
  std::vector<std::uint8_t> trial(stride + 1);
  for (std::uint32_t y = 0; y < height; ++y) {
    rows(y, row);
    int bestSum = Filter(0, row, above, best.data());
    for (int type = 1; type < 5; ++type) {
      const int sum = Filter(type, row, above, trial.data());
      // Strictly smaller, so an equal sum keeps the earlier filter type.
      if (sum < bestSum) {
        bestSum = sum;
        best.swap(trial);
      }
    }
    take(best);
    // Prediction needs the unfiltered row above, so the raw row is kept, not the filtered one. The
    // swapped-in buffer still holds older pixels, so the callback must fill every byte of the next
    // row.
    above.swap(row);
  }
}

}  // namespace

bool FitsPng(std::uint32_t width, std::uint32_t height) {
  if (width == 0 || height == 0) return false;
  // Each row is its filter type byte plus three bytes a pixel: 100 by 50 pixels make 50 * 301 =
  // 15050 bytes.
  const std::uint64_t filtered = static_cast<std::uint64_t>(height) * (static_cast<std::uint64_t>(width) * 3 + 1);
  return filtered < (std::uint64_t{1} << 31);
}

bool WriteRgbPng(std::ostream& out, std::uint32_t width, std::uint32_t height, const PngRows& rows) {
  if (!FitsPng(width, height)) return false;
  const auto total = static_cast<std::uint32_t>(height * (static_cast<std::uint64_t>(width) * 3 + 1));
  ZlibStream zlib(total);
  ForEachFilteredRow(width, height, rows, [&](std::span<const std::uint8_t> filtered) { zlib.Add(filtered); });
  const bool compressed = zlib.Finish();

  out << "\x89PNG\r\n\x1a\n";
  Chunk header(out, 13, "IHDR");
  // The 13 bytes declared above: width and height at four each, then five single-byte fields.
  header.Add(BigEndian(width) + BigEndian(height) + std::string{8, 2, 0, 0, 0});  // 8 bits, RGB
  header.End();

  if (compressed) {
    // The 4 is the zlib trailer, added after the compressed bytes.
    Chunk data(out, static_cast<std::uint32_t>(zlib.Compressed().size() + 4), "IDAT");
    data.Add(zlib.Compressed());
    data.Add(zlib.Trailer());
    data.End();
  } else {
    Chunk data(out, static_cast<std::uint32_t>(ZlibStream::StoredLength(total)), "IDAT");
    data.Add(ZlibStream::StreamHeader());
    std::vector<std::uint8_t> block;
    std::uint32_t left = total;
    ForEachFilteredRow(width, height, rows, [&](std::span<const std::uint8_t> filtered) {
      while (!filtered.empty()) {
        // `left` drops only when a block is complete, so the length stays the same while a block
        // fills, and the last block takes the remainder. If blocks held 1000 bytes, a total of
        // 2500 would make 1000, 1000 and 500.
        const std::uint32_t length = std::min(left, ZlibStream::kStoredBlock);
        // Blocks do not follow row ends: a row may finish one block and begin the next, or span
        // several.
        const std::size_t taken = std::min<std::size_t>(filtered.size(), length - block.size());
        block.insert(block.end(), filtered.begin(), filtered.begin() + static_cast<std::ptrdiff_t>(taken));
        filtered = filtered.subspan(taken);
        if (block.size() == length) {
          left -= length;
          // Since `left` has already been lowered, zero here marks the final block, which tells a
          // decoder that the stream ends.
          data.Add(ZlibStream::StoredBlockHeader(length, left == 0));
          data.Add(block);
          block.clear();
        }
      }
    });
    // The trailer comes from the first pass, which saw the same filtered bytes.
    data.Add(zlib.Trailer());
    data.End();
  }
  Chunk end(out, 0, "IEND");
  end.End();
  return true;
}

}  // namespace vellamir::exporting
