// The end-to-end tests' eyes inside Wine: reports what the system sees of a
// program's windows, fonts and shortcuts, as JSON on stdout.
//
//   probe windows [exe-name]      top-level windows (of that exe) with their children
//   probe restore <hwnd>          ShowWindow(SW_RESTORE)
//   probe textheight [height [face]]   height of "0" in that font on the screen DC
//   probe shortcut <lnk-path>     what a shell link points at
//   probe desktop                 the desktop folder, as Windows and as Linux path
//   probe gui <hwnd>              the input state of the window's thread (capture, move loop)
//   probe codepage                the system's ANSI code page
//   probe syscommand <hwnd> <minimize|maximize|restore|close>   sends WM_SYSCOMMAND
//   probe show <hwnd> <minimize|maximize|restore>   ShowWindow from another program
//   probe foreground              the foreground window
//   probe modules <pid>           the DLLs loaded in a process (a Windows pid)
//   probe accessible <hwnd>       the client area as a screen reader reads it
//   probe press <hwnd>            a screen reader's press (accDoDefaultAction)
//   probe hold                    prints "ready", then waits for the end of its input
//   probe post <hwnd> <message> [wparam [lparam]]   posts a message: a number, or
//                                 WM_POWERBROADCAST, WM_APPCOMMAND or a registered
//                                 message's name (SHELLHOOK)
//   probe record <file> <text>    appends the text to a file (a test's stand-in
//                                 for a program the system starts, as the mail
//                                 program for mailto:)
//   probe engine <command...>     hands a command to the browser control's stand-in in the
//                                 running program (tests/engine/Commands.h)
//
// Texts are read as UTF-16 and reported as the system's code page gives them
// to an ANSI program (936 in the tests' own prefix), printed as UTF-8 with
// those bytes alongside in hex, so that a test can tell a wrong encoding from
// a wrong text; and as the UTF-16 itself ("title_w", "path_w",
// "description_w"), as a Unicode program sees them.

#include <windows.h>
#include <objbase.h>
#include <oleacc.h>
#include <shellapi.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>

#include "tests/support/JsonText.h"
#include "ui/win/ComInit.h"
#include "ui/win/ComPtr.h"
#include "ui/win/ModuleFunction.h"
#include "ui/win/Scoped.h"

namespace {

// CommandLineToArgvW's array.
using UniqueArgv = UniqueHandle<LPWSTR*, LocalFree>;

void FreeFromProcessHeap(char* text) { HeapFree(GetProcessHeap(), 0, text); }
// A text Wine hands over on the process heap.
using UniqueHeapText = UniqueHandle<char*, FreeFromProcessHeap>;

std::wstring Widen(const std::string& bytes, UINT codePage) {
  if (bytes.empty()) return {};
  int size = static_cast<int>(bytes.size());
  int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
  return wide;
}

std::string Narrow(const std::wstring& wide, UINT codePage) {
  if (wide.empty()) return {};
  int size = static_cast<int>(wide.size());
  int length = WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

std::string WideToUtf8(const std::wstring& wide) { return Narrow(wide, CP_UTF8); }
std::string ToUtf8(const std::string& ansi) { return WideToUtf8(Widen(ansi, CP_ACP)); }
std::wstring ToWide(const char* ansi) { return Widen(ansi, CP_ACP); }

std::string Quoted(const std::string& utf8) { return JsonQuoted(utf8); }

std::string Hex(const std::string& bytes) {
  std::string out;
  char pair[3];
  for (unsigned char c : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", c);
    out += pair;
  }
  return out;
}

std::string Rect(const RECT& r) {
  char text[64];
  std::snprintf(text, sizeof text, "[%ld, %ld, %ld, %ld]", r.left, r.top, r.right, r.bottom);
  return text;
}

std::string Number(unsigned long long value) { return std::to_string(value); }

std::string Handle(HWND window) { return Number(reinterpret_cast<UINT_PTR>(window)); }

// The text as the ANSI functions give it: through the system's code page.
std::string AnsiText(const std::wstring& wide) { return Narrow(wide, CP_ACP); }

std::string ClassName(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, std::size(name));
  return AnsiText(name);
}

// The window's text as UTF-16. A tooltip's tip comes from its procedure (its
// window text is not the tip); every other window's is its stored text, read
// without a message, so that a program that has stopped answering (one
// shutting down) is not waited for.
std::wstring WideWindowText(HWND window) {
  wchar_t text[1024] = {};
  DWORD_PTR copied = 0;
  if (ClassName(window) != "tooltips_class32" ||
      !SendMessageTimeoutW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text),
                           SMTO_ABORTIFHUNG, 1000, &copied)) {
    InternalGetWindowText(window, text, std::size(text));
  }
  return text;
}

std::string TextFields(HWND window) {
  std::wstring wide = WideWindowText(window);
  std::string text = AnsiText(wide);
  return "\"title\": " + Quoted(ToUtf8(text)) + ", \"title_hex\": " + Quoted(Hex(text)) +
         ", \"title_w\": " + Quoted(WideToUtf8(wide));
}

std::string Common(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  return "\"hwnd\": " + Handle(window) + ", \"class\": " + Quoted(ClassName(window)) + ", " +
         TextFields(window) +
         ", \"style\": " + Number(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE))) +
         ", \"exstyle\": " + Number(static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE))) +
         ", \"visible\": " + (IsWindowVisible(window) ? "true" : "false") + ", \"client_size\": [" +
         Number(client.right) + ", " + Number(client.bottom) + "]";
}

// Children in z-order, top first; rects in the parent's client coordinates.
std::string Children(HWND parent) {
  std::string out = "[";
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    if (out.size() > 1) out += ", ";
    out += "{" + Common(child) + ", \"rect\": " + Rect(rect) +
           ", \"children\": " + Children(child) + "}";
  }
  return out + "]";
}

std::map<DWORD, std::wstring> ProcessNames() {
  std::map<DWORD, std::wstring> names;
  UniqueFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return names;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot.get(), &entry); more;
       more = Process32Next(snapshot.get(), &entry)) {
    names[entry.th32ProcessID] = entry.szExeFile;
  }
  return names;
}

struct WindowList {
  std::map<DWORD, std::wstring> names;
  std::wstring filter;
  std::string json;
};

BOOL CALLBACK AddWindow(HWND window, LPARAM param) {
  auto& list = *reinterpret_cast<WindowList*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  const std::wstring& exe = list.names[pid];
  if (!list.filter.empty() && lstrcmpiW(exe.c_str(), list.filter.c_str()) != 0) return TRUE;
  RECT rect, client;
  GetWindowRect(window, &rect);
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  if (list.json.size() > 1) list.json += ",\n ";
  list.json += "{" + Common(window) + ", \"pid\": " + Number(pid) +
               ", \"exe\": " + Quoted(WideToUtf8(exe)) + ", \"rect\": " + Rect(rect) +
               ", \"client\": " + Rect(client) +
               ", \"iconic\": " + (IsIconic(window) ? "true" : "false") +
               ", \"owner\": " + Handle(GetWindow(window, GW_OWNER)) +
               ", \"children\": " + Children(window) + "}";
  return TRUE;
}

int Windows(const char* exe) {
  WindowList list{ProcessNames(), exe ? ToWide(exe) : std::wstring(), "["};
  EnumWindows(&AddWindow, reinterpret_cast<LPARAM>(&list));
  std::printf("%s]\n", list.json.c_str());
  return 0;
}

HWND ParseHandle(const char* text) {
  return reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(text, nullptr, 0)));
}

int Restore(const char* hwnd) {
  HWND window = ParseHandle(hwnd);
  if (!IsWindow(window)) {
    std::fprintf(stderr, "no window %s\n", hwnd);
    return 1;
  }
  ShowWindow(window, SW_RESTORE);
  std::printf("{\"restored\": %s}\n", Handle(window).c_str());
  return 0;
}

// As the form reader measures its font: "0" in a normal-weight font of that
// character height, face and charset on the screen's DC.
int TextHeight(const char* height, const char* face) {
  LOGFONTW font{};
  font.lfHeight = height ? std::atoi(height) : -12;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = ANSI_CHARSET;
  lstrcpynW(font.lfFaceName, face ? ToWide(face).c_str() : L"宋体", LF_FACESIZE);
  ScopedGetDC screen(nullptr);
  UniqueGdi<HFONT> created(CreateFontIndirectW(&font));
  ScopedSelect selected(screen.get(), created.get());
  SIZE size{};
  GetTextExtentPoint32W(screen.get(), L"0", 1, &size);
  wchar_t chosen[LF_FACESIZE] = {};
  GetTextFaceW(screen.get(), LF_FACESIZE, chosen);
  std::printf("{\"height\": %ld, \"width\": %ld, \"face\": %s, \"dpi\": %d}\n", size.cy, size.cx,
              Quoted(ToUtf8(AnsiText(chosen))).c_str(), GetDeviceCaps(screen.get(), LOGPIXELSY));
  return 0;
}

// The path is taken from the wide command line: a name outside the system's
// code page would not survive the narrow one.
int Shortcut(const wchar_t* path) {
  ScopedComInit com;
  ComPtr<IShellLinkW> link;
  HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    reinterpret_cast<void**>(link.put()));
  ComPtr<IPersistFile> file;
  if (SUCCEEDED(result)) file = link.As<IPersistFile>();
  if (file) result = file->Load(path, STGM_READ);
  if (!file || FAILED(result)) {
    std::printf("{\"loaded\": false, \"result\": %lu}\n", static_cast<unsigned long>(result));
    return 0;
  }
  wchar_t target[MAX_PATH] = {}, description[1024] = {}, arguments[1024] = {};
  link->GetPath(target, std::size(target), nullptr, SLGP_RAWPATH);
  link->GetDescription(description, std::size(description));
  link->GetArguments(arguments, std::size(arguments));
  int show = 0;
  link->GetShowCmd(&show);
  const std::string ansiTarget = AnsiText(target);
  std::printf(
      "{\"loaded\": true, \"path\": %s, \"path_hex\": %s, \"description\": %s, "
      "\"arguments\": %s, \"show\": %d, \"path_w\": %s, \"description_w\": %s}\n",
      Quoted(ToUtf8(ansiTarget)).c_str(), Quoted(Hex(ansiTarget)).c_str(),
      Quoted(ToUtf8(AnsiText(description))).c_str(), Quoted(ToUtf8(AnsiText(arguments))).c_str(),
      show, Quoted(WideToUtf8(target)).c_str(), Quoted(WideToUtf8(description)).c_str());
  return 0;
}

int Desktop() {
  wchar_t path[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, path, CSIDL_DESKTOP, FALSE)) return 1;
  // Wine's own export: where the folder lives on the Linux side.
  using UnixName = char*(CDECL*)(const wchar_t*);
  auto unixName =
      ModuleFunction<UnixName>(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
  UniqueHeapText unix(unixName ? unixName(path) : nullptr);
  std::printf("{\"path\": %s, \"unix\": %s}\n", Quoted(ToUtf8(AnsiText(path))).c_str(),
              Quoted(unix ? unix.get() : "").c_str());
  return 0;
}

// Whether the window's thread is in a move or size loop, and which of its
// windows has the capture, the focus and the activation.
int GuiThread(const char* hwnd) {
  HWND window = ParseHandle(hwnd);
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return 1;
  std::printf(
      "{\"flags\": %lu, \"in_move_size\": %s, \"capture\": %s, \"move_size\": %s, "
      "\"active\": %s, \"focus\": %s}\n",
      info.flags, (info.flags & GUI_INMOVESIZE) ? "true" : "false",
      Handle(info.hwndCapture).c_str(), Handle(info.hwndMoveSize).c_str(),
      Handle(info.hwndActive).c_str(), Handle(info.hwndFocus).c_str());
  return 0;
}

// Keeps the prefix's Wine session (its desktop process above all) up between
// the programs a test starts: a program started while the session winds down
// can wait forever for a desktop that is gone.
int Hold() {
  std::printf("ready\n");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  return 0;
}

int SysCommand(const char* hwnd, const std::string& command) {
  const std::map<std::string, WPARAM> commands = {{"minimize", SC_MINIMIZE},
                                                  {"maximize", SC_MAXIMIZE},
                                                  {"restore", SC_RESTORE},
                                                  {"close", SC_CLOSE}};
  HWND window = ParseHandle(hwnd);
  auto found = commands.find(command);
  if (!IsWindow(window) || found == commands.end()) return 2;
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, WM_SYSCOMMAND, found->second, 0, SMTO_ABORTIFHUNG, 5000, &result);
  std::printf("{\"sent\": %s}\n", Handle(window).c_str());
  return 0;
}

int Show(const char* hwnd, const std::string& how) {
  const std::map<std::string, int> commands = {
      {"minimize", SW_MINIMIZE}, {"maximize", SW_MAXIMIZE}, {"restore", SW_RESTORE}};
  HWND window = ParseHandle(hwnd);
  auto found = commands.find(how);
  if (!IsWindow(window) || found == commands.end()) return 2;
  ShowWindow(window, found->second);
  std::printf("{\"shown\": %s}\n", Handle(window).c_str());
  return 0;
}

int Modules(const char* pid) {
  DWORD process = static_cast<DWORD>(std::strtoul(pid, nullptr, 0));
  UniqueFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process));
  if (!snapshot) {
    std::fprintf(stderr, "no modules of process %s (%lu)\n", pid, GetLastError());
    return 1;
  }
  std::string json = "[";
  MODULEENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Module32First(snapshot.get(), &entry); more;
       more = Module32Next(snapshot.get(), &entry)) {
    if (json.size() > 1) json += ", ";
    json += Quoted(WideToUtf8(entry.szModule));
  }
  std::printf("%s]\n", json.c_str());
  return 0;
}

// The object a screen reader gets for the window's client area, asked for
// across the process boundary as a reader asks.
struct AccessibleClient {
  HRESULT result;
  ComPtr<IAccessible> object;
};

AccessibleClient ClientObject(HWND window) {
  AccessibleClient client{E_FAIL, {}};
  client.result =
      AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                 reinterpret_cast<void**>(client.object.put()));
  return client;
}

VARIANT Self() {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

std::string Result(HRESULT result) { return Number(static_cast<unsigned long>(result)); }

// A text property: "<field>": text or null, "<field>_result": its HRESULT.
template <class Get>
std::string TextField(const char* field, Get get) {
  BSTR raw = nullptr;
  HRESULT result = get(&raw);
  UniqueBstr text(raw);
  std::string value =
      text ? Quoted(WideToUtf8(std::wstring(text.get(), SysStringLen(text.get())))) : "null";
  return "\"" + std::string(field) + "\": " + value + ", \"" + field +
         "_result\": " + Result(result);
}

// A number property (role, state): the number, or null when it is none.
template <class Get>
std::string NumberField(const char* field, Get get) {
  VARIANT value;
  VariantInit(&value);
  ClearedVariant cleared(&value);
  HRESULT result = get(&value);
  std::string number = value.vt == VT_I4 ? Number(static_cast<unsigned long>(value.lVal)) : "null";
  return "\"" + std::string(field) + "\": " + number + ", \"" + field +
         "_result\": " + Result(result);
}

int Accessible(const char* hwnd) {
  ScopedComInit com;
  AccessibleClient client = ClientObject(ParseHandle(hwnd));
  if (!client.object) {
    std::printf("{\"found\": false, \"result\": %s}\n", Result(client.result).c_str());
    return 0;
  }
  IAccessible& object = *client.object.get();
  long left = 0, top = 0, width = 0, height = 0, children = -1;
  HRESULT located = object.accLocation(&left, &top, &width, &height, Self());
  object.get_accChildCount(&children);
  std::printf(
      "{\"found\": true, %s, %s, %s, %s, \"location\": [%ld, %ld, %ld, %ld], "
      "\"location_result\": %s, \"children\": %ld}\n",
      TextField("name", [&](BSTR* out) { return object.get_accName(Self(), out); }).c_str(),
      NumberField("role", [&](VARIANT* out) { return object.get_accRole(Self(), out); }).c_str(),
      NumberField("state", [&](VARIANT* out) { return object.get_accState(Self(), out); }).c_str(),
      TextField("default_action",
                [&](BSTR* out) { return object.get_accDefaultAction(Self(), out); })
          .c_str(),
      left, top, width, height, Result(located).c_str(), children);
  return 0;
}

int Press(const char* hwnd) {
  ScopedComInit com;
  AccessibleClient client = ClientObject(ParseHandle(hwnd));
  HRESULT result = client.object ? client.object->accDoDefaultAction(Self()) : client.result;
  std::printf("{\"found\": %s, \"result\": %s}\n", client.object ? "true" : "false",
              Result(result).c_str());
  return 0;
}

// The stand-in's command window: one per process that has loaded it.
const wchar_t kEngineCommandWindow[] = L"RadioEngineStandIn";
// WM_COPYDATA's tag for a command's text (UTF-16, no terminating null).
constexpr ULONG_PTR kEngineCommand = 0x454E47;

// The words after "engine", from the wide command line (a command may name
// a title in any language), joined by spaces and sent to the stand-in,
// which queues the command and returns at once.
int Engine() {
  int count = 0;
  UniqueArgv wide(CommandLineToArgvW(GetCommandLineW(), &count));
  if (!wide || count < 3) return 2;
  std::wstring text;
  for (int n = 2; n < count; ++n) {
    if (!text.empty()) text += L' ';
    text += wide.get()[n];
  }
  HWND window = FindWindowExW(HWND_MESSAGE, nullptr, kEngineCommandWindow, nullptr);
  if (!window) {
    std::printf("{\"found\": false}\n");
    return 0;
  }
  COPYDATASTRUCT data{kEngineCommand, static_cast<DWORD>(text.size() * sizeof(wchar_t)),
                      text.data()};
  DWORD_PTR taken = 0;
  const LRESULT sent = SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                           SMTO_ABORTIFHUNG, 5000, &taken);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  std::printf("{\"found\": true, \"sent\": %s, \"taken\": %s, \"pid\": %lu}\n",
              sent ? "true" : "false", taken ? "true" : "false", process);
  return 0;
}

// A message's number: given as one, or by the name of one of the messages
// the tests post, or of a registered message (as RegisterWindowMessage
// gives it in every process).
UINT MessageNamed(const char* name) {
  const std::string text = name;
  if (text == "WM_POWERBROADCAST") return WM_POWERBROADCAST;
  if (text == "WM_APPCOMMAND") return WM_APPCOMMAND;
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
    return static_cast<UINT>(std::strtoul(name, nullptr, 10));
  }
  return RegisterWindowMessageW(ToWide(name).c_str());
}

int Post(int argc, char** argv) {
  HWND window = ParseHandle(argv[2]);
  const UINT message = MessageNamed(argv[3]);
  const auto wParam = static_cast<WPARAM>(argc > 4 ? std::strtoul(argv[4], nullptr, 0) : 0);
  const auto lParam = static_cast<LPARAM>(argc > 5 ? std::strtoul(argv[5], nullptr, 0) : 0);
  const bool posted = PostMessageW(window, message, wParam, lParam) != FALSE;
  std::printf("{\"posted\": %s, \"message\": %u}\n", posted ? "true" : "false", message);
  return 0;
}

// Appends the text (the rest of the wide command line) and a line's end to
// the file, in UTF-8.
int RecordLine() {
  int count = 0;
  UniqueArgv wide(CommandLineToArgvW(GetCommandLineW(), &count));
  if (!wide || count < 4) return 2;
  UniqueFileHandle file(CreateFileW(wide.get()[2], FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return 1;
  std::wstring text;
  for (int n = 3; n < count; ++n) text += (n > 3 ? L" " : L"") + std::wstring(wide.get()[n]);
  const std::string line = WideToUtf8(text) + "\n";
  DWORD written = 0;
  return WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
                 written == line.size()
             ? 0
             : 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: probe windows [exe] | restore <hwnd> | textheight [height [face]] | "
               "shortcut <lnk> | desktop | gui <hwnd> | codepage | syscommand <hwnd> <command> | "
               "show <hwnd> <how> | foreground | modules <pid> | accessible <hwnd> | "
               "press <hwnd> | hold | engine <command...> | "
               "post <hwnd> <message> [wparam [lparam]] | record <file> <text>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string command = argv[1];
  const char* first = argc > 2 ? argv[2] : nullptr;
  const char* second = argc > 3 ? argv[3] : nullptr;
  if (command == "windows") return Windows(first);
  if (command == "restore" && first) return Restore(first);
  if (command == "textheight") return TextHeight(first, second);
  if (command == "shortcut" && first) {
    int count = 0;
    UniqueArgv wide(CommandLineToArgvW(GetCommandLineW(), &count));
    return wide && count > 2 ? Shortcut(wide.get()[2]) : Usage();
  }
  if (command == "desktop") return Desktop();
  if (command == "gui" && first) return GuiThread(first);
  if (command == "syscommand" && first && second) return SysCommand(first, second);
  if (command == "show" && first && second) return Show(first, second);
  if (command == "foreground") {
    std::printf("{\"hwnd\": %s}\n", Handle(GetForegroundWindow()).c_str());
    return 0;
  }
  if (command == "codepage") {
    std::printf("{\"acp\": %u}\n", GetACP());
    return 0;
  }
  if (command == "modules" && first) return Modules(first);
  if (command == "accessible" && first) return Accessible(first);
  if (command == "press" && first) return Press(first);
  if (command == "hold") return Hold();
  if (command == "engine") return Engine();
  if (command == "post" && first && second) return Post(argc, argv);
  if (command == "record" && first && second) return RecordLine();
  return Usage();
}
