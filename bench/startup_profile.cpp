// startup_profile: the program's start, step by step, in the program's order
// and with its own code (the application object, then the main form itself,
// each step of its constructor timed apart), timed from inside. Each step
// reports its elapsed time and the CPU time of the UI thread (Linux's
// schedstat, nanoseconds), so that the steps that cost work show apart from
// the ones that only wait.
//
//   startup_profile [--wic-first | --font-first | --browser-first] [--first-start]
//   startup_profile --bare
//     --wic-first      decodes the title picture before the form is read: the
//                      first use of WIC (its DLLs, the JPEG decoder) alone
//     --font-first     measures the form's font before the form is read
//     --browser-first  creates (and drops) a browser control before the form
//                      is read: what the form costs beyond the control
//     --first-start    also writes the desktop shortcut (to a temporary
//                      folder), as the program's first start on a machine does
//     --bare           the bare browser baseline's steps instead, timed alike
//
// Prints one JSON line.

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/CreateShortcut.h"
#include "app/DllSearch.h"
#include "app/UnitMain.h"
#include "bench/BareFrame.h"
#include "bench/StartPage.h"
#include "bench/launcher/Clock.h"
#include "bench/launcher/Json.h"
#include "bench/launcher/LinuxProc.h"
#include "ui/components/Application.h"
#include "ui/browser/BrowserHost.h"
#include "ui/graphics/Picture.h"
#include "ui/text/CodePage.h"

namespace {

// A step the profile times cannot fail quietly: its time would be of
// something else. The profile ends with the failure instead.
void Require(HRESULT result, const char* what) {
  if (SUCCEEDED(result)) return;
  std::fprintf(stderr, "startup_profile: %s failed (0x%08lx)\n", what,
               static_cast<unsigned long>(result));
  std::exit(1);
}

// The UI thread's CPU time. Wine runs a program's first thread on its Unix
// process's first thread, whose id is the process's; /proc/thread-self would
// name the wineserver, which opens files for Wine.
double ThreadCpuMs(int unixPid) {
  std::string schedstat = linux_proc::ReadAll("Z:\\proc\\" + std::to_string(unixPid) + "\\task\\" +
                                              std::to_string(unixPid) + "\\schedstat");
  return std::atoll(schedstat.c_str()) / 1e6;
}

// Times each step: its elapsed and UI-thread CPU milliseconds.
class Steps {
 public:
  Steps(Json& out, int unixPid)
      : out_(out), pid_(unixPid), wall_(NowMs()), cpu_(ThreadCpuMs(pid_)) {}
  template <class Step>
  void Time(const char* name, Step step) {
    step();
    double wall = NowMs(), cpu = ThreadCpuMs(pid_);
    out_.Add((std::string(name) + "_ms").c_str(), wall - wall_);
    out_.Add((std::string(name) + "_cpu_ms").c_str(), cpu - cpu_);
    totalWall_ += wall - wall_;
    totalCpu_ += cpu - cpu_;
    // The reading of the counters is not charged to the next step.
    wall_ = NowMs();
    cpu_ = ThreadCpuMs(pid_);
  }
  void Total() {
    out_.Add("steps_ms", totalWall_);
    out_.Add("steps_cpu_ms", totalCpu_);
  }

 private:
  Json& out_;
  int pid_;
  double wall_, cpu_;
  double totalWall_ = 0, totalCpu_ = 0;
};

// The program's main form, its constructor's steps timed one by one. Its
// Show paints the frame and then, from inside, lets its controls make what
// waited for that (the browser control, which then navigates): the form is
// told first, which ends the step "show" there.
class TProfiledForm : public TFormMain {
 public:
  static Steps* timer;
  explicit TProfiledForm(TComponent* owner) : TFormMain(owner, &TimeStep) {}

 protected:
  void FormShown() override {
    timer->Time("show", [] {});
    TFormMain::FormShown();
  }

 private:
  static void TimeStep(TFormMain& form, const TNamedStep& step) {
    timer->Time(step.Name, [&] { (form.*step.Run)(); });
  }
};

Steps* TProfiledForm::timer = nullptr;

// A browser control in a window of its own, made and dropped.
void CreateThrowawayBrowser() {
  UniqueWindow host(CreateWindowExW(0, L"STATIC", nullptr, WS_POPUP, 0, 0, 457, 245, nullptr,
                                    nullptr, GetModuleHandleW(nullptr), nullptr));
  BrowserHost browser;
  Require(browser.Create(host.get()), "the throwaway browser control");
}

// bare_browser.exe's start, step by step.
void ProfileBare(Steps& steps, HINSTANCE instance) {
  HWND frame = nullptr, host = nullptr;
  BrowserHost browser;
  steps.Time("ole", [] { OleInitialize(nullptr); });
  steps.Time("frame", [&] {
    frame = CreateBareFrame(instance);
    host = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 25,
                           457, 245, frame, nullptr, instance, nullptr);
  });
  steps.Time("browser", [&] { Require(browser.Create(host), "the browser control"); });
  steps.Time("navigate", [&] {
    Require(browser.Navigate(kStartPage, nullptr, nullptr, nullptr, nullptr), "the navigation");
  });
  steps.Time("show", [&] { ShowWindow(frame, SW_SHOWNORMAL); });
  steps.Time("first_paint", [] {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  });
  steps.Total();
}

struct Options {
  bool wicFirst, fontFirst, browserFirst, firstStart, bare;
};

// The program's start, step by step: WinMain, RunProgram and TFormMain's
// constructor.
void ProfileProgram(Steps& steps, const Options& options) {
  steps.Time("dll_search", RestrictDllSearch);
  steps.Time("ole", [] {
    Application->Initialize();
    Application->SetTitle("MURAVA\xb5\xe7\xcc\xa8");
  });
  if (options.wicFirst) {
    steps.Time("wic_first_picture", [] {
      TPicture picture;
      picture.LoadFromResource(GetModuleHandleW(nullptr), "TITLE");
      picture.Handle();  // a JPEG is decoded at its first use
    });
  }
  if (options.browserFirst) steps.Time("browser_first", CreateThrowawayBrowser);
  if (options.fontFirst) {
    steps.Time("font_first_measure", [] {
      TFont font;
      font.Height = -12;
      font.Name = "\xcb\xce\xcc\xe5";  // 宋体, as code page 936 bytes
      font.Charset = ANSI_CHARSET;
      font.TextHeight();
    });
  }
  // The form's own steps (the definition, the controller, the start page, the
  // shortcut check), each under its own name.
  TProfiledForm* form = nullptr;
  TProfiledForm::timer = &steps;
  Application->CreateForm(form);
  if (options.firstStart) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    AnsiString folder =
        WideToAnsi(temp) + "bench-shortcut-" + std::to_string(GetCurrentProcessId());
    steps.Time("shortcut_write",
               [&] { CreateShortcut(Application->ExeName(), "MURAVA\xb5\xe7\xcc\xa8", folder); });
    DeleteFileW(AnsiToWide(folder + "\\MURAVA\xb5\xe7\xcc\xa8.lnk").c_str());
    RemoveDirectoryW(AnsiToWide(folder).c_str());
  }
  // "show", then the rest of Show: "browser".
  steps.Time("browser", [&] { form->Show(); });
  steps.Time("taskbar_window", [] { ShowWindow(Application->Handle(), SW_SHOWNOACTIVATE); });
  steps.Time("first_paint", [] { Application->ProcessMessages(); });
  steps.Total();
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  Json out;
  auto has = [commandLine](const char* flag) { return std::strstr(commandLine, flag) != nullptr; };
  Options options{has("--wic-first"), has("--font-first"), has("--browser-first"),
                  has("--first-start"), has("--bare")};
  out.Add("mode", std::string(options.bare           ? "bare"
                              : options.wicFirst     ? "wic-first"
                              : options.fontFirst    ? "font-first"
                              : options.browserFirst ? "browser-first"
                                                     : "program") +
                      (options.firstStart ? "+first-start" : ""));

  // The UI thread's CPU time before WinMain (loader, DLLs, static
  // constructors), less what finding the process costs, measured by a second search.
  int unixPid = linux_proc::FindWineProgram("startup_profile.exe");
  double found = ThreadCpuMs(unixPid);
  linux_proc::FindWineProgram("startup_profile.exe");
  out.Add("cpu_before_entry_ms", 2 * found - ThreadCpuMs(unixPid));
  Steps steps(out, unixPid);
  try {
    if (options.bare) {
      ProfileBare(steps, instance);
    } else {
      ProfileProgram(steps, options);
    }
  } catch (Exception& exception) {
    out.Add("error", exception.Message.c_str());
  }
  // A GUI program like the one it profiles: Wine hands it the starting
  // shell's output all the same.
  std::string line = out.Text() + "\n";
  DWORD written;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written,
            nullptr);
  return 0;
}
