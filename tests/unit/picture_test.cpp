/*
 * Builds BMP files byte by byte and embeds a small JPEG, loads them into TPicture, and checks
 * size, colours and row order by reading the picture's DIB section directly with PixelOf. Drawing
 * tests use a white Canvas memory DC, so any pixel left white shows where nothing was painted. The
 * tests cover JPEG decoding that waits for the first draw, exceptions on bad data that leave the
 * previous picture in place, missing resources, unscaled and stretched drawing, and moves. They
 * also compare the program's own bitmap resources against their file bytes.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ui/text/Exception.h"
#include "ui/graphics/Picture.h"
#include "ui/text/CodePage.h"
#include "ui/win/Scoped.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes little-endian, low byte first, and the cast keeps only the low 8 bits: 0x1234 gives 0x34
// then 0x12.
void Put16(Bytes& out, unsigned value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
// Two 16-bit halves, low half first, so 54 becomes 36 00 00 00.
void Put32(Bytes& out, unsigned value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// A BMP file as paint programs write it: bottom-up rows padded to 4 bytes.
// `pixels` are given top-down; 32-bpp files get `alpha` in every fourth byte,
// which a BITMAPV5HEADER with an alpha mask declares to be alpha.
Bytes MakeBmp(int width, int height, int bpp, const std::vector<COLORREF>& pixels,
              uint8_t alpha = 0, bool alphaMask = false) {
  // Bytes per row rounded up to a multiple of 4: width 3 at 24 bpp is 9 bytes, and (9 + 3) & ~3
  // gives 12; at 32 bpp, 12 stays 12.
  const int stride = (width * bpp / 8 + 3) & ~3;
  const unsigned headerSize = alphaMask ? sizeof(BITMAPV5HEADER) : sizeof(BITMAPINFOHEADER);
  // The 14-byte file header plus the info header; with a 40-byte BITMAPINFOHEADER the pixels start
  // at byte 54.
  const unsigned offset = 14 + headerSize;
  Bytes out;
  out.push_back('B');
  out.push_back('M');
  // The whole file size: headers plus stride * height pixel bytes.
  Put32(out, offset + stride * height);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, headerSize);
  Put32(out, width);
  // A positive height declares bottom-up rows, which is why the row loop below writes the last row
  // first.
  Put32(out, height);
  Put16(out, 1);
  Put16(out, bpp);
  // BI_BITFIELDS announces the four channel masks written next.
  Put32(out, alphaMask ? BI_BITFIELDS : BI_RGB);
  Put32(out, stride * height);
  // Horizontal and vertical resolution in pixels per metre; the two zeros that follow declare no
  // palette.
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  if (alphaMask) {
    // Red, green, blue and alpha masks, matching the B, G, R, A bytes read as a little-endian
    // dword.
    for (unsigned mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) Put32(out, mask);
    Put32(out, 0x73524742);      // LCS_sRGB, 'sRGB'
    // Zero-fills to 16 bytes before the header's end; those last 16 bytes hold the intent written
    // next and then three zero fields.
    out.resize(offset - 16, 0);  // endpoints, gamma
    Put32(out, LCS_GM_IMAGES);
    out.resize(offset, 0);  // no profile
  }
  // The pixels are given top-down, so the first stored row is pixels[(height - 1) * width ...].
  for (int y = height - 1; y >= 0; --y) {
    const size_t rowStart = out.size();
    for (int x = 0; x < width; ++x) {
      const COLORREF c = pixels[y * width + x];
      // Files store each pixel blue first.
      out.push_back(GetBValue(c));
      out.push_back(GetGValue(c));
      out.push_back(GetRValue(c));
      if (bpp == 32) out.push_back(alpha);
    }
    // Zero-pads the row to the stride: a 9-byte 24-bpp row of width 3 gains 3 bytes.
    out.resize(rowStart + stride, 0);
  }
  return out;
}

// 3 x 2: an odd width, so 24-bpp rows need padding; every pixel different,
// so a flipped or shifted row shows.
const std::vector<COLORREF> kPattern = {
    RGB(0xFF, 0x00, 0x00), RGB(0x00, 0xFF, 0x00), RGB(0x00, 0x00, 0xFF),
    RGB(0xF0, 0xE0, 0xD0), RGB(0x12, 0x34, 0x56), RGB(0x00, 0x00, 0x00),
};

// 4 x 2, solid #3366CC, no chroma subsampling (ImageMagick: convert -size 4x2
// xc:'#3366CC' -strip -quality 90 -sampling-factor 1x1 jpeg:-).
const uint8_t kJpeg[] = {
    0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01,
    0x00, 0x01, 0x00, 0x00, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x03, 0x02, 0x02, 0x03, 0x02, 0x02, 0x03,
    0x03, 0x03, 0x03, 0x04, 0x03, 0x03, 0x04, 0x05, 0x08, 0x05, 0x05, 0x04, 0x04, 0x05, 0x0A, 0x07,
    0x07, 0x06, 0x08, 0x0C, 0x0A, 0x0C, 0x0C, 0x0B, 0x0A, 0x0B, 0x0B, 0x0D, 0x0E, 0x12, 0x10, 0x0D,
    0x0E, 0x11, 0x0E, 0x0B, 0x0B, 0x10, 0x16, 0x10, 0x11, 0x13, 0x14, 0x15, 0x15, 0x15, 0x0C, 0x0F,
    0x17, 0x18, 0x16, 0x14, 0x18, 0x12, 0x14, 0x15, 0x14, 0xFF, 0xDB, 0x00, 0x43, 0x01, 0x03, 0x04,
    0x04, 0x05, 0x04, 0x05, 0x09, 0x05, 0x05, 0x09, 0x14, 0x0D, 0x0B, 0x0D, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0xFF, 0xC0,
    0x00, 0x11, 0x08, 0x00, 0x02, 0x00, 0x04, 0x03, 0x01, 0x11, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11,
    0x01, 0xFF, 0xC4, 0x00, 0x14, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0xFF, 0xC4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xC4, 0x00,
    0x15, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x07, 0x08, 0xFF, 0xC4, 0x00, 0x14, 0x11, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01,
    0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00, 0x2F, 0x54, 0x02, 0x47, 0xFF, 0xD9,
};

// The picture's own bits, read through its DIB section as rows top-down, so a
// picture stored the other way up shows as flipped.
COLORREF PixelOf(const TPicture& picture, int x, int y) {
  // GetObject returns the full DIBSECTION size only for a DIB section, so this check also shows
  // that the handle is one.
  DIBSECTION dib{};
  EXPECT_EQ(GetObject(picture.Handle(), sizeof dib, &dib), static_cast<int>(sizeof dib));
  EXPECT_EQ(dib.dsBmih.biBitCount, 32);
  // With no pixel memory there is nothing to read; CLR_INVALID makes the caller's comparison fail
  // instead of dereferencing null.
  if (!dib.dsBm.bmBits) return CLR_INVALID;
  // Rows are read top-down from bmBits, so for a picture stored bottom-up, y = 0 reads its last
  // row and a flip shows.
  const auto* p = static_cast<const uint8_t*>(dib.dsBm.bmBits) + y * dib.dsBm.bmWidthBytes + x * 4;
  // Whatever alpha the file carried, the stored picture must be fully opaque.
  EXPECT_EQ(p[3], 0xFF) << "alpha at " << x << "," << y;
  return RGB(p[2], p[1], p[0]);
}

// Formats for failure messages: RGB(0x33, 0x66, 0xCC) prints as "#3366CC".
std::string RgbText(COLORREF c) {
  char text[16];
  snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

// Compares each channel within a tolerance, for lossy decoding and smoothing: #3868C9 against
// #3366CC with tolerance 6 differs by 5, 2 and 3 and passes.
testing::AssertionResult ColourNear(COLORREF actual, COLORREF expected, int tolerance) {
  // The BYTE channels are promoted to int, so the difference can go negative before std::abs.
  const bool within = std::abs(GetRValue(actual) - GetRValue(expected)) <= tolerance &&
                      std::abs(GetGValue(actual) - GetGValue(expected)) <= tolerance &&
                      std::abs(GetBValue(actual) - GetBValue(expected)) <= tolerance;
  if (within) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "colour " << RgbText(actual) << ", expected "
                                     << RgbText(expected) << " +-" << tolerance;
}

// A white 32-bpp memory canvas to draw into.
class Canvas {
 public:
  // Members initialise in declaration order: bits_ gets its nullptr before bitmap_ runs MakeDib,
  // which fills it in, and selected_ comes after both dc_ and bitmap_. Reordering the fields would
  // break this.
  Canvas(int width, int height)
      : width_(width),
        bitmap_(MakeDib(width, height, &bits_)),
        dc_(CreateCompatibleDC(nullptr)),
        selected_(dc_.get(), bitmap_.get()) {
    // 0xFFFFFF is white in the 0x00RRGGBB layout of a 32-bpp DIB.
    for (int i = 0; i < width * height; ++i) bits_[i] = 0xFFFFFF;
  }
  HDC dc() const { return dc_.get(); }
  COLORREF Pixel(int x, int y) const {
    // GDI may batch drawing calls, so pending ones are flushed before reading the DIB memory
    // directly.
    GdiFlush();
    const uint32_t p = bits_[y * width_ + x];
    // Each dword is 0x00RRGGBB, so blue is the low byte.
    return RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
  }

 private:
  static HBITMAP MakeDib(int width, int height, uint32_t** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so bits_[y * width + x] is row y from the top;
    // 32-bpp rows need no padding.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(bits), nullptr,
                            0);
  }

  int width_;
  uint32_t* bits_ = nullptr;
  UniqueGdi<HBITMAP> bitmap_;
  ScopedDC dc_;
  ScopedSelect selected_;
};

TPicture Load(const Bytes& data) {
  TPicture picture;
  picture.LoadFromMemory(data.data(), data.size());
  return picture;
}

}  // namespace

// The alpha byte goes into every fourth byte of a 32-bpp file, and alphaMask chooses the
// BITMAPV5HEADER with masks.
struct BmpCase {
  const char* name;
  int bpp;
  uint8_t alpha;
  bool alphaMask;
};
// Makes gtest show the case name instead of a byte dump.
void PrintTo(const BmpCase& c, std::ostream* out) { *out << c.name; }

class PictureBmp : public testing::TestWithParam<BmpCase> {};

// 32-bpp files carry whatever their writer left in the fourth byte, or a real
// alpha channel; the colours must come through unchanged (never premultiplied
// or zeroed) and the picture opaque.
TEST_P(PictureBmp, KeepsSizeColoursAndRowOrder) {
  const BmpCase& c = GetParam();
  TPicture picture = Load(MakeBmp(3, 2, c.bpp, kPattern, c.alpha, c.alphaMask));
  ASSERT_FALSE(picture.Empty());
  EXPECT_EQ(picture.Width(), 3);
  EXPECT_EQ(picture.Height(), 2);
  // BMP is lossless, so the colours must match exactly, with no tolerance.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(PixelOf(picture, x, y), kPattern[y * 3 + x]) << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Layouts, PictureBmp,
                         testing::Values(BmpCase{"Rgb24", 24, 0, false},
                                         BmpCase{"Rgb32Alpha00", 32, 0, false},
                                         BmpCase{"Rgb32Alpha80", 32, 0x80, false},
                                         BmpCase{"Rgb32AlphaFF", 32, 0xFF, false},
                                         BmpCase{"Argb32Transparent", 32, 0, true},
                                         BmpCase{"Argb32HalfAlpha", 32, 0x80, true}),
                         [](const testing::TestParamInfo<BmpCase>& info) {
                           // The names become the test-name suffixes, so each must be unique.
                           return std::string(info.param.name);
                         });

// Tolerance 6 allows for JPEG's lossy decoding of the solid colour.
TEST(Picture, DecodesJpeg) {
  TPicture picture;
  picture.LoadFromMemory(kJpeg, sizeof kJpeg);
  EXPECT_EQ(picture.Width(), 4);
  EXPECT_EQ(picture.Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_TRUE(ColourNear(PixelOf(picture, x, y), RGB(0x33, 0x66, 0xCC), 6))
          << "at " << x << "," << y;
}

// Loading reads the frame header only, which gives the size for layout; the
// image itself comes at the first paint, also in a picture moved before it.
TEST(Picture, JpegIsSizedAtLoadAndDecodedWhenFirstDrawn) {
  TPicture loaded;
  loaded.LoadFromMemory(kJpeg, sizeof kJpeg);
  // The picture is moved before its first draw, so the pending decode must travel with the move.
  TPicture picture(std::move(loaded));
  EXPECT_TRUE(loaded.Empty());
  EXPECT_FALSE(picture.Empty());
  EXPECT_EQ(picture.Width(), 4);
  EXPECT_EQ(picture.Height(), 2);

  Canvas canvas(4, 2);
  // This first draw is what decodes the image.
  picture.Draw(canvas.dc(), RECT{0, 0, 4, 2});
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_TRUE(ColourNear(canvas.Pixel(x, y), RGB(0x33, 0x66, 0xCC), 6))
          << "at " << x << "," << y;
}

// A good frame header over image data that does not decode: loading cannot
// tell, and the first paint must neither throw nor draw.
TEST(Picture, JpegThatFailsToDecodeDrawsNothingAndBecomesEmpty) {
  Bytes noScan(kJpeg, kJpeg + sizeof kJpeg);
  const uint8_t scan[] = {0xFF, 0xDA};
  // Cuts everything from the first FF DA marker on; if none were found, search would return end()
  // and nothing would be erased.
  noScan.erase(std::search(noScan.begin(), noScan.end(), scan, scan + 2), noScan.end());
  // Closes the cut file with an end-of-image marker.
  noScan.insert(noScan.end(), {0xFF, 0xD9});

  TPicture picture;
  picture.LoadFromMemory(noScan.data(), noScan.size());
  EXPECT_EQ(picture.Width(), 4);
  Canvas canvas(4, 2);
  picture.Draw(canvas.dc(), RECT{0, 0, 4, 2});
  // A pixel left white shows that nothing was drawn.
  EXPECT_EQ(canvas.Pixel(1, 1), RGB(0xFF, 0xFF, 0xFF));
  // The failed decode empties the picture, even though it reported width 4 at load.
  EXPECT_TRUE(picture.Empty());
  EXPECT_EQ(picture.Handle(), nullptr);
  EXPECT_EQ(picture.Width(), 0);
}

TEST(Picture, BadDataThrowsAndKeepsThePictureLoaded) {
  const Bytes garbage(64, 0x5A);
  // Only the first 20 bytes, ending before any frame header.
  const Bytes jpegHeaderOnly(kJpeg, kJpeg + 20);
  const uint8_t frameMarker[] = {0xFF, 0xC0};
  const uint8_t* frame = std::search(kJpeg, kJpeg + sizeof kJpeg, frameMarker, frameMarker + 2);
  // Marker 2 + length 2 + precision 1 + height 2 bytes makes 7 past the FF C0.
  const Bytes jpegCutInFrame(kJpeg, frame + 7);  // the height read, the width not
  Bytes bmpWithoutPixels = MakeBmp(3, 2, 24, kPattern);
  // 54 = 14 + 40: both headers kept, every pixel row dropped.
  bmpWithoutPixels.resize(54);
  const struct {
    const char* name;
    const void* data;
    size_t size;
  } cases[] = {
      {"null", nullptr, 0},
      {"empty", garbage.data(), 0},
      {"garbage", garbage.data(), garbage.size()},
      {"jpeg cut before its frame", jpegHeaderOnly.data(), jpegHeaderOnly.size()},
      {"jpeg cut inside its frame header", jpegCutInFrame.data(), jpegCutInFrame.size()},
      {"bmp without pixels", bmpWithoutPixels.data(), bmpWithoutPixels.size()},
  };
  // Loaded once, so each failing load below must leave this same handle and width 3.
  TPicture picture = Load(MakeBmp(3, 2, 24, kPattern));
  const HBITMAP before = picture.Handle();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      picture.LoadFromMemory(c.data, c.size);
      // Reached only when LoadFromMemory did not throw.
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_FALSE(e.Message.IsEmpty());
    }
    EXPECT_EQ(picture.Handle(), before);
    EXPECT_EQ(picture.Width(), 3);
  }
}

TEST(Picture, MissingResourceIsNamedInTheError) {
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"NO_SUCH_PICTURE", "NO_SUCH_PICTURE"},
      // A number as the layer takes a name: in its 8-bit form.
      {MAKEINTRESOURCEA(4242), "#4242"},
  };
  for (const auto& c : cases) {
    TPicture picture;
    try {
      // The name goes in as an 8-bit string, which the expected "#4242" reflects for the numeric
      // id.
      picture.LoadFromResource(GetModuleHandleW(nullptr), c.name);
      ADD_FAILURE() << "no exception for " << c.expected;
    } catch (const Exception& e) {
      EXPECT_NE(e.Message.str().find(c.expected), std::string::npos) << e.Message.c_str();
      EXPECT_NE(e.Message.str().find("not found"), std::string::npos) << e.Message.c_str();
    }
    // A failed resource load leaves a fresh picture empty.
    EXPECT_TRUE(picture.Empty());
  }
}

TEST(Picture, DrawsUnscaledAtTheDestinationAndOpaque) {
  // Transparent throughout: drawn through any alpha-aware path it would vanish.
  TPicture picture = Load(MakeBmp(3, 2, 32, kPattern, 0, true));
  Canvas canvas(10, 10);
  // The 3 x 2 destination matches the picture's size, so no scaling is involved.
  picture.Draw(canvas.dc(), RECT{5, 3, 8, 5});
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(canvas.Pixel(5 + x, 3 + y), kPattern[y * 3 + x]) << "at " << x << "," << y;
  // These are the pixels just left of, right of and below the destination, which must stay white.
  EXPECT_EQ(canvas.Pixel(4, 3), RGB(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(canvas.Pixel(8, 4), RGB(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(canvas.Pixel(5, 5), RGB(0xFF, 0xFF, 0xFF));
}

// 8 x 8 in four solid 4 x 4 quadrants: big enough that smoothing leaves the
// quadrants' outer corners pure, whichever filter the system's HALFTONE uses.
std::vector<COLORREF> Quadrants(const COLORREF (&colours)[4]) {
  // The quadrant index is (y / 4) * 2 + x / 4: x = 5, y = 2 gives 0 * 2 + 1 = 1, the top-right
  // colour.
  std::vector<COLORREF> pixels;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pixels.push_back(colours[(y / 4) * 2 + x / 4]);
  return pixels;
}

TEST(Picture, DrawsStretchedOverTheWholeDestination) {
  const COLORREF colours[4] = {RGB(0xC0, 0x20, 0x20), RGB(0x20, 0xC0, 0x20), RGB(0x20, 0x20, 0xC0),
                               RGB(0x10, 0x10, 0x10)};
  TPicture picture = Load(MakeBmp(8, 8, 24, Quadrants(colours)));
  // A 16 x 16 enlargement, a 6 x 6 reduction and a 14 x 5 stretch with a different factor on each
  // axis.
  const RECT destinations[] = {{2, 2, 18, 18}, {2, 2, 8, 8}, {3, 2, 17, 7}};
  for (const RECT& dest : destinations) {
    SCOPED_TRACE(testing::Message()
                 << "into " << dest.right - dest.left << "x" << dest.bottom - dest.top);
    Canvas canvas(20, 20);
    // A mode is set beforehand so the check at the end can see whether Draw restored the caller's
    // mode.
    SetStretchBltMode(canvas.dc(), BLACKONWHITE);
    picture.Draw(canvas.dc(), dest);
    // RECT right and bottom are exclusive: {2, 2, 8, 8} gives a last pixel at 7, 7.
    const int right = dest.right - 1, bottom = dest.bottom - 1;
    EXPECT_TRUE(ColourNear(canvas.Pixel(dest.left, dest.top), colours[0], 8));
    EXPECT_TRUE(ColourNear(canvas.Pixel(right, dest.top), colours[1], 8));
    EXPECT_TRUE(ColourNear(canvas.Pixel(dest.left, bottom), colours[2], 8));
    EXPECT_TRUE(ColourNear(canvas.Pixel(right, bottom), colours[3], 8));
    const COLORREF white = RGB(0xFF, 0xFF, 0xFF);
    // Each edge's outside neighbour must stay white: the stretch must not spill past the
    // destination.
    EXPECT_EQ(canvas.Pixel(dest.left - 1, dest.top), white);
    EXPECT_EQ(canvas.Pixel(dest.left, dest.top - 1), white);
    EXPECT_EQ(canvas.Pixel(dest.right, bottom), white);
    EXPECT_EQ(canvas.Pixel(right, dest.bottom), white);
    EXPECT_EQ(GetStretchBltMode(canvas.dc()), BLACKONWHITE) << "caller's stretch mode kept";
  }
}

// Moves hand over the bitmap handle; the moved-from picture is empty, 0 x 0, and draws nothing.
TEST(Picture, MovesOwnershipAndEmptyDrawsNothing) {
  TPicture first = Load(MakeBmp(3, 2, 24, kPattern));
  const HBITMAP handle = first.Handle();
  TPicture second(std::move(first));
  EXPECT_EQ(second.Handle(), handle);
  EXPECT_EQ(second.Width(), 3);
  EXPECT_TRUE(first.Empty());
  EXPECT_EQ(first.Width(), 0);
  EXPECT_EQ(first.Height(), 0);

  Canvas canvas(4, 4);
  first.Draw(canvas.dc(), RECT{0, 0, 4, 4});
  EXPECT_EQ(canvas.Pixel(1, 1), RGB(0xFF, 0xFF, 0xFF));

  // Move assignment hands the handle back the other way.
  first = std::move(second);
  EXPECT_EQ(first.Handle(), handle);
  EXPECT_TRUE(second.Empty());
}

// The program's own pictures, linked into this test: the 32-bpp logo must come
// out exactly as its file has it, pixel for pixel.
TEST(Picture, LoadsTheProgramsBitmapResourcesExactly) {
  for (const char* name : {"LOGO", "MINIDLE", "MINHOVER", "CLOSEIDLE", "CLOSEHOVER"}) {
    SCOPED_TRACE(name);
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(module, AnsiToWide(name).c_str(), RT_RCDATA);
    ASSERT_NE(found, nullptr);
    const auto* file = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
    BITMAPINFOHEADER header;
    // The info header follows the 14-byte BITMAPFILEHEADER, and bfOffBits is the dword at byte 10.
    memcpy(&header, file + sizeof(BITMAPFILEHEADER), sizeof header);
    uint32_t offset;
    memcpy(&offset, file + 10, sizeof offset);
    ASSERT_GT(header.biHeight, 0) << "bottom-up files expected";
    const int bytesPerPixel = header.biBitCount / 8;
    // The stride rounds each row up to 4 bytes, as in MakeBmp.
    const int stride = (header.biWidth * bytesPerPixel + 3) & ~3;

    TPicture picture;
    picture.LoadFromResource(module, name);
    ASSERT_EQ(picture.Width(), header.biWidth);
    ASSERT_EQ(picture.Height(), header.biHeight);
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        // Files are bottom-up, so picture row y is file row height - 1 - y: in a 16-high logo, y =
        // 0 reads row 15.
        const uint8_t* p = file + offset + (header.biHeight - 1 - y) * stride + x * bytesPerPixel;
        // An exact match, and PixelOf also checks that every alpha byte is 0xFF.
        ASSERT_EQ(PixelOf(picture, x, y), RGB(p[2], p[1], p[0])) << "at " << x << "," << y;
      }
    }
  }
  // TITLE is only checked for a non-zero size; its pixels are not compared.
  TPicture title;
  title.LoadFromResource(GetModuleHandleW(nullptr), "TITLE");
  EXPECT_GT(title.Width(), 0);
  EXPECT_GT(title.Height(), 0);
}
