/*
 * Copies a screen area into a 32-bit top-down DIB section and keeps its pixels in a ScreenCapture,
 * where At reads them back as COLORREFs. DifferingPixels compares a region of a capture, pixel by
 * pixel, with a picture's own DIB pixels. ShownAndPainted tells whether a window and all its
 * visible descendants have no painting left to do. SavePng writes a capture to a PNG file through
 * the Windows Imaging Component and throws an Exception at the first failing step.
 */
#include "tests/support/LayerScreen.h"

#include <wincodec.h>

#include "ui/win/ComInit.h"
#include "ui/win/ComPtr.h"
#include "ui/text/Exception.h"
#include "ui/win/FileUtils.h"
#include "ui/win/Scoped.h"
#include "ui/text/CodePage.h"

namespace {

void Check(HRESULT result, const char* what) {
  if (FAILED(result)) throw Exception(ResultText(what, result));
}

// EnumChildWindows' step for ShownAndPainted: sets the flag and stops at the
// first visible window that waits to be painted.
BOOL CALLBACK NoteWaitingPaint(HWND child, LPARAM waiting) {
  if (!IsWindowVisible(child) || !GetUpdateRect(child, nullptr, FALSE)) return TRUE;
  *reinterpret_cast<bool*>(waiting) = true;
  return FALSE;
}

}  // namespace

COLORREF ScreenCapture::At(int x, int y) const {
  // Pixels are stored row by row, width to a row, as 0x00RRGGBB: 0x00FF8000 gives RGB(255, 128,
  // 0). x and y must lie inside the capture.
  const uint32_t pixel = pixels[static_cast<size_t>(y) * width + x];
  return RGB(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
}

ScreenCapture CaptureScreen(const RECT& area) {
  ScreenCapture capture;
  capture.width = area.right - area.left;
  capture.height = area.bottom - area.top;
  // An empty or inverted area returns its size with no pixels.
  if (capture.width <= 0 || capture.height <= 0) return capture;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = capture.width;
  info.bmiHeader.biHeight = -capture.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  UniqueGdi<HBITMAP> bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  // When the bitmap cannot be made, the capture returned has zero size.
  if (!bitmap || !bits) return ScreenCapture{};
  {
    ScopedGetDC screen(nullptr);
    ScopedDC memory(CreateCompatibleDC(screen.get()));
    ScopedSelect selected(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, capture.width, capture.height, screen.get(), area.left, area.top,
           SRCCOPY);
  }
  // GDI may batch drawing; the flush makes the copy complete before the bits are read.
  GdiFlush();
  const auto* first = static_cast<const uint32_t*>(bits);
  capture.pixels.assign(first, first + static_cast<size_t>(capture.width) * capture.height);
  // The top byte of a 32-bit BI_RGB pixel carries no colour, so it is cleared to let equal colours
  // compare equal.
  for (uint32_t& pixel : capture.pixels) pixel &= 0xFFFFFF;
  return capture;
}

ScreenCapture CaptureWindow(HWND window) {
  RECT area{};
  GetWindowRect(window, &area);
  return CaptureScreen(area);
}

COLORREF ScreenPixel(int x, int y) { return CaptureScreen(RECT{x, y, x + 1, y + 1}).At(0, 0); }

COLORREF PicturePixel(const TPicture& picture, int x, int y) {
  DIBSECTION section{};
  // Only a DIB section has bmBits; otherwise CLR_INVALID is returned, and because At always
  // returns a top byte of zero, every pixel of such a picture counts as different.
  if (!GetObjectW(picture.Handle(), sizeof section, &section) || !section.dsBm.bmBits)
    return CLR_INVALID;
  // The picture's rows are top-down, 4 bytes a pixel, blue first.
  const auto* row = static_cast<const BYTE*>(section.dsBm.bmBits) + y * section.dsBm.bmWidthBytes;
  const BYTE* pixel = row + 4 * x;
  return RGB(pixel[2], pixel[1], pixel[0]);
}

int DifferingPixels(const ScreenCapture& capture, int left, int top, const TPicture& picture) {
  // The picture must fit inside the capture: a 20-pixel-wide picture at left 310 in a 320-wide
  // capture ends at 330 and gives -1.
  if (left < 0 || top < 0 || left + picture.Width() > capture.width ||
      top + picture.Height() > capture.height) {
    return -1;
  }
  int different = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      // A bool adds 1 for each pixel whose colour differs; PicturePixel reads the picture's
      // section again for every pixel.
      different += capture.At(left + x, top + y) != PicturePixel(picture, x, y);
    }
  }
  return different;
}

bool ShownAndPainted(HWND window) {
  // A pending update region on the window itself answers false before its descendants are checked.
  if (!IsWindowVisible(window) || GetUpdateRect(window, nullptr, FALSE)) return false;
  bool waiting = false;
  // EnumChildWindows also visits grandchildren, so one waiting descendant at any depth makes the
  // answer false.
  EnumChildWindows(window, &NoteWaitingPaint, reinterpret_cast<LPARAM>(&waiting));
  return !waiting;
}

void SavePng(const ScreenCapture& capture, const std::string& path) {
  // The folder first; ForceDirectories wants backslashes.
  std::string folder = path.substr(0, path.find_last_of('\\'));
  ForceDirectories(AnsiString(folder));
  ScopedComInit com;  // first, so that every interface below is released before it ends
  ComPtr<IWICImagingFactory> factory;
  Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_PPV_ARGS(factory.put())),
        "No image encoder");
  ComPtr<IWICStream> stream;
  Check(factory->CreateStream(stream.put()), "No image stream");
  // The stream opens the file for writing, replacing any file already there.
  Check(stream->InitializeFromFilename(AnsiToWide(AnsiString(path)).c_str(), GENERIC_WRITE),
        "Cannot write the screenshot");
  ComPtr<IWICBitmapEncoder> encoder;
  Check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put()), "No PNG encoder");
  Check(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), "PNG encoder failed");
  ComPtr<IWICBitmapFrameEncode> frame;
  Check(encoder->CreateNewFrame(frame.put(), nullptr), "PNG encoder failed");
  Check(frame->Initialize(nullptr), "PNG encoder failed");
  Check(frame->SetSize(static_cast<UINT>(capture.width), static_cast<UINT>(capture.height)),
        "PNG encoder failed");
  // 24 bits a pixel, blue first: the one colour format every PNG encoder takes.
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  // SetPixelFormat can replace the requested format with the nearest one the encoder takes, which
  // the next line refuses.
  Check(frame->SetPixelFormat(&format), "PNG encoder failed");
  if (format != GUID_WICPixelFormat24bppBGR) throw Exception("PNG encoder wants another format");
  // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes, padded to 16.
  const UINT stride = (static_cast<UINT>(capture.width) * 3 + 3) & ~3u;
  std::vector<BYTE> rows(static_cast<size_t>(stride) * capture.height);
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      const COLORREF colour = capture.At(x, y);
      BYTE* pixel = &rows[static_cast<size_t>(y) * stride + 3 * x];
      pixel[0] = GetBValue(colour);
      pixel[1] = GetGValue(colour);
      pixel[2] = GetRValue(colour);
    }
  }
  // All rows go to the encoder in one call.
  Check(frame->WritePixels(static_cast<UINT>(capture.height), stride,
                           static_cast<UINT>(rows.size()), rows.data()),
        "PNG encoder failed");
  // The frame is committed before the encoder, which finishes the file.
  Check(frame->Commit(), "PNG encoder failed");
  Check(encoder->Commit(), "PNG encoder failed");
}
