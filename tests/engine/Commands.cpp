#include "tests/engine/Commands.h"

#include <cwchar>
#include <cwctype>
#include <optional>
#include <vector>

#include "tests/engine/Browser.h"
#include "tests/engine/Play.h"
#include "tests/engine/Record.h"
#include "tests/engine/Text.h"
#include "ui/win/Scoped.h"

namespace {

using Words = std::vector<std::wstring>;

// Words parted by spaces; a quoted word keeps its quotes (so that a script
// argument "12" stays a string) and its spaces; \" is a quote inside one.
Words Split(const std::wstring& line) {
  Words words;
  size_t at = 0;
  while (at < line.size()) {
    if (iswspace(line[at])) {
      ++at;
      continue;
    }
    std::wstring word;
    // An unterminated quote runs to the line's end and still gets a closing quote, so every word,
    // quoted or not, has at least one character; RunCommand relies on that when it reads
    // words[0][0].
    if (line[at] == L'"') {
      word += line[at++];
      while (at < line.size() && line[at] != L'"') {
        if (line[at] == L'\\' && at + 1 < line.size()) ++at;
        word += line[at++];
      }
      word += L'"';
      ++at;
    } else {
      while (at < line.size() && !iswspace(line[at])) word += line[at++];
    }
    words.push_back(word);
  }
  return words;
}

// Strips one pair of outer quotes, so "a b" becomes a b; any other word comes back unchanged.
std::wstring Unquoted(const std::wstring& word) {
  if (word.size() >= 2 && word.front() == L'"' && word.back() == L'"') {
    return word.substr(1, word.size() - 2);
  }
  return word;
}

// The words from `first` on as one text.
std::wstring Rest(const Words& words, size_t first) {
  std::wstring text;
  // Each word is unquoted and joined with one space, so runs of spaces between unquoted words
  // collapse: alert 1 hi   there gives "hi there".
  for (size_t n = first; n < words.size(); ++n) {
    if (!text.empty()) text += L' ';
    text += Unquoted(words[n]);
  }
  return text;
}

std::optional<long> NumberOf(const std::wstring& word) {
  if (word.empty()) return std::nullopt;
  wchar_t* end = nullptr;
  const bool negative = word[0] == L'-';
  // Base 0 lets wcstoul read 0x as hex and a leading 0 as octal ("010" is 8). The minus is taken
  // off first and put back afterwards, and any trailing character ("12px") makes the word no
  // number.
  const unsigned long value = std::wcstoul(word.c_str() + (negative ? 1 : 0), &end, 0);
  if (!end || *end != L'\0') return std::nullopt;
  // A failing result such as 0x800C0005 keeps its bits.
  const long number = static_cast<long>(value);
  return negative ? -number : number;
}

// `name=N` words: window.open's features, moveTo's and resizeTo's numbers.
bool Features(const Words& words, size_t first, WindowFeatures* features, std::wstring* error) {
  for (size_t n = first; n < words.size(); ++n) {
    const size_t equals = words[n].find(L'=');
    // A word without '=' gets no value and fails below. For example, width=300 gives the name
    // width and the value 300, while width=wide fails as not a number.
    const std::optional<long> value =
        equals == std::wstring::npos ? std::nullopt : NumberOf(words[n].substr(equals + 1));
    const std::wstring name = words[n].substr(0, equals);
    if (!value) {
      *error = L"not a feature: " + words[n];
      return false;
    }
    if (name == L"left") {
      features->left = value;
    } else if (name == L"top") {
      features->top = value;
    } else if (name == L"width") {
      features->width = value;
    } else if (name == L"height") {
      features->height = value;
    } else if (name == L"resizable") {
      // resizable=0 is false; any other number is true.
      features->resizable = *value != 0;
    } else {
      *error = L"not a feature: " + words[n];
      return false;
    }
  }
  return true;
}

std::wstring Answer(const Words& words) {
  if (words.size() < 3) return L"answer <url|prefix*> complete | error <status> | hang";
  NavigationAnswer answer;
  if (words[2] == L"complete") {
    answer.kind = NavigationAnswer::Complete;
  } else if (words[2] == L"hang") {
    answer.kind = NavigationAnswer::Hang;
  } else if (words[2] == L"error" && words.size() > 3 && NumberOf(words[3])) {
    answer.kind = NavigationAnswer::Error;
    answer.status = *NumberOf(words[3]);
  } else {
    return L"not an answer: " + Rest(words, 2);
  }
  SetAnswer(Unquoted(words[1]), answer);
  return {};
}

std::wstring System(const Words& words) {
  // Only the exact two-word forms are accepted; anything else returns the usage text as the error.
  if (words.size() == 2 && words[1] == L"xp") {
    SetOlderSystem(true);
  } else if (words.size() == 2 && words[1] == L"current") {
    SetOlderSystem(false);
  } else {
    return L"system xp | system current";
  }
  return {};
}

// A command about one instance: words[1] is its number.
std::wstring OnInstance(const Words& words) {
  const std::wstring& verb = words[0];
  // Every instance verb needs a numeric words[1] naming a found instance before the verb itself is
  // checked, so an unknown verb with a bad number reports the number first.
  const std::optional<long> number = words.size() > 1 ? NumberOf(words[1]) : std::nullopt;
  if (!number) return verb + L": which instance?";
  Browser* browser = Browser::Find(*number);
  if (!browser) return L"no instance " + words[1];
  std::wstring error;
  if (verb == L"open") {
    WindowFeatures features;
    if (words.size() < 3) return L"open <i> <url> [features]";
    if (!Features(words, 3, &features, &error)) return error;
    browser->OpenWindow(Unquoted(words[2]), features);
  } else if (verb == L"close") {
    browser->CloseWindow();
  } else if (verb == L"alert") {
    browser->Alert(Rest(words, 2));
  } else if (verb == L"navigate") {
    if (words.size() < 3) return L"navigate <i> <url> [post <form data>]";
    // Only a fourth word of exactly post selects POST. The form data is the rest of the words
    // joined by Rest and converted with Utf8, and `data` lives only until PageNavigate returns.
    if (words.size() > 3 && words[3] == L"post") {
      const std::string data = Utf8(Rest(words, 4));
      browser->PageNavigate(Unquoted(words[2]), &data);
    } else {
      browser->PageNavigate(Unquoted(words[2]), nullptr);
    }
  } else if (verb == L"reload") {
    browser->Reload();
  } else if (verb == L"title") {
    browser->ChangeTitle(Rest(words, 2));
  } else if (verb == L"move") {
    WindowFeatures features;
    if (!Features(words, 2, &features, &error)) return error;
    browser->MoveWindow(features);
  } else if (verb == L"scripterror") {
    browser->ScriptError();
  } else if (verb == L"contextmenu") {
    const std::optional<long> kind = words.size() > 2 ? NumberOf(words[2]) : std::nullopt;
    if (!kind) return L"contextmenu <i> <kind>";
    browser->ContextMenu(static_cast<DWORD>(*kind));
  } else if (verb == L"external") {
    if (words.size() < 3) return L"external <i> <method> [args...]";
    // The arguments are passed still quoted, so the callee can tell a quoted "12" string from the
    // integer 12.
    browser->CallExternal(Unquoted(words[2]), Words(words.begin() + 3, words.end()));
  } else if (verb == L"focus") {
    browser->TakeFocus();
  } else {
    return L"no such command: " + verb;
  }
  return {};
}

std::wstring Run(const Words& words) {
  // words is never empty here, because RunCommand returns before Run on an empty line. The four
  // global verbs are tried first, and any other word is taken as an instance verb.
  const std::wstring& verb = words[0];
  if (verb == L"answer") return Answer(words);
  if (verb == L"system") return System(words);
  if (verb == L"silentfails") {
    SetSilentFailsBeforeActive();
    return {};
  }
  if (verb == L"dismiss") {
    Browser::DismissAlert();
    return {};
  }
  return OnInstance(words);
}

}  // namespace

void RunCommand(const std::wstring& line, const char* from) {
  const Words words = Split(line);
  // Blank lines and lines whose first word starts with # are dropped without a record.
  if (words.empty() || words[0][0] == L'#') return;
  // The command is recorded before it runs, so every record made while it runs, including those
  // from a modal loop it starts, comes after it.
  Record("command").Text("text", line).Ascii("from", from);
  const std::wstring error = Run(words);
  // A second record, carrying the error text, is made only when the handler returned one.
  if (!error.empty()) Record("command").Text("text", line).Text("error", error);
}

void RunPlayFile() {
  const std::wstring path = Environment(L"RADIO_ENGINE_PLAY");
  // An empty path from Environment means there is no play file, and nothing is recorded.
  if (path.empty()) return;
  UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    Record("command").Text("play", path).Ascii("error", "the play file cannot be read");
    return;
  }
  std::string bytes;
  char chunk[4096];
  DWORD read = 0;
  // Reads to the end in 4096-byte chunks; a read that fails ends the loop with whatever was read
  // so far.
  while (ReadFile(file.get(), chunk, sizeof chunk, &read, nullptr) && read > 0) {
    bytes.append(chunk, read);
  }
  const std::wstring text = Wide(bytes);
  size_t start = 0;
  // The `<=` lets the text after the last newline run as a line, and a final newline yields one
  // more empty line, which RunCommand ignores. For "a\r\nb\n" the lines are a, b and an empty one.
  while (start <= text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    RunCommand(line, "play");
    start = end + 1;
  }
}
