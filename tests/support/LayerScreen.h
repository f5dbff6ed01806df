#pragma once
// What the screen shows, read back the way a user sees it: from the screen's
// DC, after the windows have painted; and whether they have.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/graphics/Picture.h"

// A rectangle of the screen, 0x00RRGGBB per pixel, rows top-down.
struct ScreenCapture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  COLORREF At(int x, int y) const;
};

ScreenCapture CaptureScreen(const RECT& area);
// A whole window, frame included.
ScreenCapture CaptureWindow(HWND window);
COLORREF ScreenPixel(int x, int y);
// The colour of a picture's pixel, as the picture holds it.
COLORREF PicturePixel(const TPicture& picture, int x, int y);
// How many of `picture`'s pixels differ from the capture's, the picture's
// top-left corner at (left, top) of the capture; -1 when it does not fit there.
int DifferingPixels(const ScreenCapture& capture, int left, int top, const TPicture& picture);

// True when `window` is visible and neither it nor any visible window inside
// it waits to be painted.
bool ShownAndPainted(HWND window);

// Writes the capture as a PNG file (the system's own encoder); throws
// Exception when it cannot.
void SavePng(const ScreenCapture& capture, const std::string& path);
