#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "ui/win/ModuleFunction.h"
#include "ui/win/Scoped.h"
#include "ui/win/SystemLibrary.h"

// The resources are linked into this test exe exactly as into the program, so the module's
// own resource section is what the program will load at run time.

namespace {

using UniqueIcon = UniqueHandle<HICON, DestroyIcon>;

std::string_view Resource(const wchar_t* name, const wchar_t* type) {
  HRSRC found = FindResourceW(nullptr, name, type);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(nullptr, found);
  return {static_cast<const char*>(LockResource(loaded)), SizeofResource(nullptr, found)};
}

template <class T>
T ReadAt(std::string_view bytes, size_t offset) {
  T value{};
  if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

uint16_t BigEndian16(std::string_view bytes, size_t offset) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) << 8 |
                               static_cast<uint8_t>(bytes[offset + 1]));
}

enum class Format { kBmp, kJpeg };

struct Picture {
  const char* name;
  Format format;
  int width;
  int height;
  int bits;  // BMP only
};

void PrintTo(const Picture& picture, std::ostream* out) { *out << picture.name; }

class PictureResource : public testing::TestWithParam<Picture> {};

void ExpectBmp(std::string_view data, const Picture& picture) {
  ASSERT_GE(data.size(), sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER));
  auto file = ReadAt<BITMAPFILEHEADER>(data, 0);
  auto info = ReadAt<BITMAPINFOHEADER>(data, sizeof(BITMAPFILEHEADER));
  EXPECT_EQ(file.bfType, 0x4D42);  // "BM"
  EXPECT_EQ(file.bfSize, data.size());
  EXPECT_EQ(info.biWidth, picture.width);
  // Positive: bottom-up rows, which every loader of ours and of the system reads.
  EXPECT_EQ(info.biHeight, picture.height);
  EXPECT_EQ(info.biBitCount, picture.bits);
  EXPECT_EQ(info.biCompression, static_cast<DWORD>(BI_RGB));

  const size_t stride = (picture.width * picture.bits / 8 + 3) & ~size_t{3};
  ASSERT_GE(data.size(), file.bfOffBits + stride * picture.height) << "pixel rows cut short";
  if (picture.bits == 32) {
    // The logo is drawn with per-pixel alpha; any pixel below 255 would let the bar show
    // through (or turn black where alpha is ignored).
    int translucent = 0;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x)
        if (static_cast<uint8_t>(data[file.bfOffBits + y * stride + x * 4 + 3]) != 255)
          ++translucent;
    EXPECT_EQ(translucent, 0);
  }
}

void ExpectJpeg(std::string_view data, const Picture& picture) {
  ASSERT_GE(data.size(), 4u);
  ASSERT_EQ(BigEndian16(data, 0), 0xFFD8) << "no start-of-image marker";
  // Walk the marker segments up to the frame header. Only a baseline frame (SOF0) is
  // accepted: older picture decoders refuse progressive and arithmetic-coded files.
  size_t at = 2;
  while (at + 4 <= data.size()) {
    ASSERT_EQ(static_cast<uint8_t>(data[at]), 0xFF) << "marker expected at " << at;
    uint8_t marker = static_cast<uint8_t>(data[at + 1]);
    uint16_t length = BigEndian16(data, at + 2);
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      EXPECT_EQ(marker, 0xC0) << "not a baseline JPEG";
      ASSERT_GE(data.size(), at + 9);
      EXPECT_EQ(BigEndian16(data, at + 5), picture.height);
      EXPECT_EQ(BigEndian16(data, at + 7), picture.width);
      return;
    }
    ASSERT_NE(marker, 0xDA) << "scan data before any frame header";
    at += 2 + length;
  }
  FAIL() << "no frame header";
}

TEST_P(PictureResource, HasItsFormatSizeAndDepth) {
  const Picture& picture = GetParam();
  const std::string ascii = picture.name;  // resource names are ASCII
  std::string_view data = Resource(std::wstring(ascii.begin(), ascii.end()).c_str(), RT_RCDATA);
  ASSERT_FALSE(data.empty()) << "RCDATA " << picture.name << " missing";
  if (picture.format == Format::kBmp)
    ExpectBmp(data, picture);
  else
    ExpectJpeg(data, picture);
}

INSTANTIATE_TEST_SUITE_P(Skin, PictureResource,
                         testing::Values(Picture{"TITLE", Format::kJpeg, 320, 34, 0},
                                         Picture{"LOGO", Format::kBmp, 16, 16, 32},
                                         Picture{"MINIDLE", Format::kBmp, 33, 17, 24},
                                         Picture{"MINHOVER", Format::kBmp, 33, 17, 24},
                                         Picture{"CLOSEIDLE", Format::kBmp, 33, 17, 24},
                                         Picture{"CLOSEHOVER", Format::kBmp, 33, 17, 24}),
                         [](const testing::TestParamInfo<Picture>& info) {
                           return std::string(info.param.name);
                         });

#pragma pack(push, 2)
struct GroupIconEntry {
  BYTE width;
  BYTE height;
  BYTE colours;
  BYTE reserved;
  WORD planes;
  WORD bits;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

TEST(IconResource, HoldsExactly48And32PixelImagesWithAlpha) {
  std::string_view group = Resource(L"MAINICON", RT_GROUP_ICON);
  ASSERT_GE(group.size(), 6u) << "icon group MAINICON missing";
  const WORD count = ReadAt<WORD>(group, 4);
  ASSERT_EQ(count, 2);
  ASSERT_GE(group.size(), 6 + count * sizeof(GroupIconEntry));

  std::set<int> sizes;
  for (WORD i = 0; i < count; ++i) {
    auto entry = ReadAt<GroupIconEntry>(group, 6 + i * sizeof(GroupIconEntry));
    SCOPED_TRACE(testing::Message() << "entry " << i << ", " << int{entry.width} << " px");
    sizes.insert(entry.width);
    EXPECT_EQ(entry.height, entry.width);
    EXPECT_EQ(entry.bits, 32);
    // The image itself must be a DIB (XP cannot read PNG entries) of the same size and depth.
    std::string_view image = Resource(MAKEINTRESOURCEW(entry.id), RT_ICON);
    ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER));
    auto info = ReadAt<BITMAPINFOHEADER>(image, 0);
    EXPECT_EQ(info.biSize, sizeof(BITMAPINFOHEADER));
    EXPECT_EQ(info.biWidth, entry.width);
    EXPECT_EQ(info.biHeight, 2 * entry.width);  // colour rows plus the AND mask
    EXPECT_EQ(info.biBitCount, 32);
  }
  EXPECT_EQ(sizes, (std::set<int>{32, 48}));

  for (int size : {32, 48}) {
    UniqueIcon icon(static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size, size, 0)));
    EXPECT_TRUE(icon) << "the system does not load the " << size << " px icon";
  }
}

TEST(ManifestResource, AsksForCommonControls6AndDpiAwareness) {
  std::string_view manifest = Resource(MAKEINTRESOURCEW(1), RT_MANIFEST);
  ASSERT_FALSE(manifest.empty());
  std::string text(manifest);
  EXPECT_NE(text.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos);
  EXPECT_NE(text.find(">true</dpiAware>"), std::string::npos);
  EXPECT_NE(text.find("level=\"asInvoker\""), std::string::npos);
  EXPECT_EQ(text.find("activeCodePage"), std::string::npos) << "the program is ANSI, code page 936";
}

TEST(ManifestResource, TakesEffectForTheProcess) {
  // Only a well-formed manifest under resource id 1 reaches the loader; a broken one leaves
  // the process on the old controls and on bitmap-stretched DPI, without any error. The
  // common controls are the ones this test program's import was bound to.
  HMODULE comctl = nullptr;
  ASSERT_TRUE(GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&InitCommonControlsEx), &comctl));
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(comctl, path, MAX_PATH);
  std::wstring loaded = CharLowerW(path);
  EXPECT_NE(loaded.find(L"common-controls"), std::wstring::npos)
      << "comctl32 came from " << loaded << ", not from the side-by-side version 6 assembly";
  // Looked up at run time: the headers are set for XP, which has no DPI awareness.
  auto is_dpi_aware =
      ModuleFunction<BOOL(WINAPI*)()>(GetModuleHandleW(L"user32.dll"), "IsProcessDPIAware");
  ASSERT_NE(is_dpi_aware, nullptr);
  EXPECT_TRUE(is_dpi_aware());
}

// The version API lives in version.dll, which nothing else here links.
class VersionInfo {
 public:
  VersionInfo() : dll_(LoadSystemLibrary(L"version.dll")) {
    if (!dll_) return;
    auto size_of =
        ModuleFunction<decltype(&GetFileVersionInfoSizeW)>(dll_.get(), "GetFileVersionInfoSizeW");
    auto read = ModuleFunction<decltype(&GetFileVersionInfoW)>(dll_.get(), "GetFileVersionInfoW");
    query_ = ModuleFunction<decltype(&VerQueryValueW)>(dll_.get(), "VerQueryValueW");
    if (!size_of || !read || !query_) return;
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    block_.resize(size_of(path, &ignored));
    if (block_.empty() || !read(path, 0, static_cast<DWORD>(block_.size()), block_.data()))
      block_.clear();
  }

  bool Loaded() const { return !block_.empty(); }

  // The value at `path`: its bytes for a binary value, its characters for a
  // text.
  std::string_view Query(const std::wstring& path) const {
    void* value = nullptr;
    UINT length = 0;
    if (!query_(block_.data(), path.c_str(), &value, &length) || !value) return {};
    return {static_cast<const char*>(value), length};
  }

  std::wstring Text(const wchar_t* name) const {
    std::string_view value = Query(std::wstring(L"\\StringFileInfo\\080403a8\\") + name);
    // Text values come back with their terminating zero counted.
    std::wstring_view text(reinterpret_cast<const wchar_t*>(value.data()), value.size());
    return std::wstring(text.substr(0, text.find(L'\0')));
  }

 private:
  UniqueModule dll_;
  decltype(&VerQueryValueW) query_ = nullptr;
  std::string block_;
};

VS_FIXEDFILEINFO FixedInfo(const VersionInfo& info) {
  std::string_view bytes = info.Query(L"\\");
  EXPECT_EQ(bytes.size(), sizeof(VS_FIXEDFILEINFO));
  return ReadAt<VS_FIXEDFILEINFO>(bytes, 0);
}

TEST(VersionResource, DescribesTheProductInCodePage936) {
  VersionInfo info;
  ASSERT_TRUE(info.Loaded());
  EXPECT_EQ(FixedInfo(info).dwFileType, static_cast<DWORD>(VFT_APP));

  std::string_view translation = info.Query(L"\\VarFileInfo\\Translation");
  ASSERT_EQ(translation.size(), 4u);
  EXPECT_EQ(ReadAt<WORD>(translation, 0), 0x0804);
  EXPECT_EQ(ReadAt<WORD>(translation, 2), 936);

  // Stored as UTF-16: the resource compiler read the texts as code page 936.
  EXPECT_EQ(info.Text(L"ProductName"), L"MURAVA电台");
  EXPECT_EQ(info.Text(L"FileDescription"), L"MURAVA电台 desktop client");
}

// What the repository's VERSION file holds, MAJOR.MINOR.PATCH (tests/CMakeLists.txt).
constexpr char kVersion[] = RADIO_EXPECTED_VERSION;

bool IsCommitSuffix(std::wstring_view suffix) {
  if (suffix.size() != 8 || suffix[0] != L'+') return false;
  return suffix.find_first_not_of(L"0123456789abcdef", 1) == std::wstring_view::npos;
}

TEST(VersionResource, CarriesTheVersionFileVersionEverywhere) {
  VersionInfo info;
  ASSERT_TRUE(info.Loaded());
  unsigned major = 0, minor = 0, patch = 0;
  ASSERT_EQ(std::sscanf(kVersion, "%u.%u.%u", &major, &minor, &patch), 3) << kVersion;

  // The numbers Explorer shows as the file and product version; the fourth is always 0.
  VS_FIXEDFILEINFO fixed = FixedInfo(info);
  EXPECT_EQ(fixed.dwFileVersionMS, major << 16 | minor);
  EXPECT_EQ(fixed.dwFileVersionLS, patch << 16);
  EXPECT_EQ(fixed.dwProductVersionMS, fixed.dwFileVersionMS);
  EXPECT_EQ(fixed.dwProductVersionLS, fixed.dwFileVersionLS);

  const std::string ascii = kVersion;
  const std::wstring version(ascii.begin(), ascii.end());
  EXPECT_EQ(info.Text(L"FileVersion"), version);
  // A build from a git checkout names its commit, seven hex digits of it; one from a
  // source archive has the version alone.
  const std::wstring product = info.Text(L"ProductVersion");
  EXPECT_TRUE(product == version ||
              (product.starts_with(version) &&
               IsCommitSuffix(std::wstring_view(product).substr(version.size()))))
      << "ProductVersion " << testing::PrintToString(product);

  std::string manifest(Resource(MAKEINTRESOURCEW(1), RT_MANIFEST));
  EXPECT_NE(manifest.find("name=\"Murava.Radio.Desktop\" version=\"" + ascii + ".0\""),
            std::string::npos);
}

}  // namespace
