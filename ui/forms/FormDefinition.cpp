/*
 * Parses a form definition by recursive descent over the raw text. Each component is a name, a
 * colon, a class name and a braced body of `name = value` properties and nested components. Blanks
 * and `#` comments are skipped between tokens. One position and one line counter move through the
 * text: the line is recorded on every node and property, and any error throws at once with the
 * source and the current line. Strings are converted from UTF-8 to the program's code page as they
 * are read.
 */
#include "ui/forms/FormDefinition.h"

#include <windows.h>

#include <cctype>
#include <cstdlib>

#include "ui/text/CodePage.h"
#include "ui/text/Exception.h"

namespace {

// The definition's strings are written in UTF-8 and kept in the program's
// code page, whatever the running system's.
AnsiString Utf8ToAnsi(const std::string& utf8) {
  // MultiByteToWideChar fails on a zero length rather than measuring 0, so an empty string returns
  // here.
  if (utf8.empty()) return AnsiString();
  // The first call has no buffer and returns the UTF-16 length; the second fills a buffer of
  // exactly that size.
  int wideLength =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                      wideLength);
  return WideToAnsi(wide);
}

class Parser {
 public:
  Parser(const std::string& text, const AnsiString& source) : text_(text), source_(source) {}

  TDefinitionNode Root() {
    TDefinitionNode root = Node();
    SkipBlanks();
    // Only blanks and comments may follow the root; e.g. a second top-level component fails here.
    if (pos_ < text_.size()) Fail("text after the end of the root component");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    ThrowDefinitionError(source_, line_, AnsiString(what));
  }

  // Every newline consumed here advances line_, which is why each token reader starts by calling
  // this. A comment stops at its newline, not past it, so that newline is still counted.
  void SkipBlanks() {
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (c == '#') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        break;
      }
    }
  }

  // Skips blanks first, so the position is left at the peeked character, which Expect then
  // consumes.
  bool Peek(char c) {
    SkipBlanks();
    return pos_ < text_.size() && text_[pos_] == c;
  }

  void Expect(char c) {
    if (!Peek(c)) Fail(std::string("expected '") + c + "'");
    ++pos_;
  }

  std::string Name() {
    SkipBlanks();
    size_t start = pos_;
    // Letters, digits, '_' and '.' form one name, so Font.Height is a single token; an empty name
    // or one starting with a digit fails.
    while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) ||
                                   text_[pos_] == '_' || text_[pos_] == '.')) {
      ++pos_;
    }
    if (pos_ == start || std::isdigit(static_cast<unsigned char>(text_[start])))
      Fail("expected a name");
    return text_.substr(start, pos_ - start);
  }

  TDefinitionValue Value() {
    SkipBlanks();
    TDefinitionValue value;
    if (pos_ >= text_.size()) Fail("expected a value");
    char c = text_[pos_];
    if (c == '"') {
      ++pos_;
      std::string utf8;
      // A string must close on the same line. A backslash is dropped and the character after it is
      // taken literally, so a quote or a backslash can appear inside the string.
      while (pos_ < text_.size() && text_[pos_] != '"' && text_[pos_] != '\n') {
        if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) ++pos_;
        utf8 += text_[pos_++];
      }
      if (pos_ >= text_.size() || text_[pos_] != '"') Fail("unterminated string");
      ++pos_;
      value.kind = TDefinitionValue::String;
      value.text = Utf8ToAnsi(utf8);
    } else if (c == '-' || c == '$' || std::isdigit(static_cast<unsigned char>(c))) {
      bool negative = c == '-';
      if (negative) ++pos_;
      int base = 10;
      if (pos_ < text_.size() && text_[pos_] == '$') {
        base = 16;
        ++pos_;
      }
      const char* start = text_.c_str() + pos_;
      char* end = nullptr;
      // strtoul reads the magnitude in the chosen base, and the sign is applied afterwards; e.g.
      // -$1F gives base 16, magnitude 31, number -31.
      unsigned long magnitude = std::strtoul(start, &end, base);
      if (end == start) Fail("expected a number");
      pos_ += static_cast<size_t>(end - start);
      value.kind = TDefinitionValue::Number;
      value.number = negative ? -static_cast<long>(magnitude) : static_cast<long>(magnitude);
    } else {
      value.kind = TDefinitionValue::Identifier;
      value.text = AnsiString(Name());
    }
    return value;
  }

  TDefinitionNode Node() {
    TDefinitionNode node;
    SkipBlanks();
    node.line = line_;
    node.name = AnsiString(Name());
    Expect(':');
    node.className = AnsiString(Name());
    Expect('{');
    // Each entry of the body starts with a name. A ':' after it marks a nested component; anything
    // else makes it a property.
    while (!Peek('}')) {
      // Peek also returns false at the end of the text, so this reports the unclosed component
      // rather than letting Name fail.
      if (pos_ >= text_.size()) Fail("missing '}' of " + node.name.str());
      // Position and line are saved so that Node can reparse the child from its name and record
      // its own line.
      size_t mark = pos_;
      int markLine = line_;
      std::string name = Name();
      if (Peek(':')) {
        pos_ = mark;
        line_ = markLine;
        node.children.push_back(Node());
        continue;
      }
      TDefinitionProperty property;
      property.line = line_;
      property.name = AnsiString(name);
      Expect('=');
      property.value = Value();
      node.properties.push_back(std::move(property));
    }
    Expect('}');
    return node;
  }

  // Held as a reference: the text must outlive the parser, as it does within ParseFormDefinition.
  const std::string& text_;
  AnsiString source_;
  size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

void ThrowDefinitionError(const AnsiString& source, int line, const AnsiString& what) {
  throw Exception(AnsiString("Form definition ") + source + ", line " +
                  AnsiString(std::to_string(line)) + ": " + what);
}

TDefinitionNode ParseFormDefinition(const std::string& text, const AnsiString& source) {
  return Parser(text, source).Root();
}
