// The standard library's own error paths (a string or vector past its
// largest size, a position out of range, a failed allocation), as the
// program throws them. The library's versions build their exceptions' texts
// with a second, reference-counted string type that nothing else here uses,
// which costs the exe some 50 KB. These throw the same exceptions where they
// hold no text, and otherwise one that carries the library's message, so
// that what the program shows of it (what()) stays the same.

#include <cstdarg>
#include <exception>
#include <new>
#include <string>
#include <typeinfo>
#include <utility>

namespace {

class LibraryError : public std::exception {
 public:
  explicit LibraryError(std::string message) : message_(std::move(message)) {}
  // Never a string made from null: that would come back here.
  explicit LibraryError(const char* message) : message_(message ? message : "") {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// The library's formats hold %s, %zu and %% only.
std::string Format(const char* format, va_list arguments) {
  std::string text;
  for (const char* p = format; p && *p; ++p) {
    if (*p != '%') {
      text += *p;
    } else if (p[1] == 's') {
      text += va_arg(arguments, const char*);
      ++p;
    } else if (p[1] == 'z' && p[2] == 'u') {
      text += std::to_string(va_arg(arguments, std::size_t));
      p += 2;
    } else if (p[1] == '%') {
      text += '%';
      ++p;
    } else {
      text += *p;
    }
  }
  return text;
}

}  // namespace

namespace std {

void __throw_bad_exception() { throw bad_exception(); }
void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_bad_cast() { throw bad_cast(); }
void __throw_bad_typeid() { throw bad_typeid(); }
void __throw_logic_error(const char* message) { throw LibraryError(message); }
void __throw_domain_error(const char* message) { throw LibraryError(message); }
void __throw_invalid_argument(const char* message) { throw LibraryError(message); }
void __throw_length_error(const char* message) { throw LibraryError(message); }
void __throw_out_of_range(const char* message) { throw LibraryError(message); }
void __throw_out_of_range_fmt(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = Format(format, arguments);
  va_end(arguments);
  throw LibraryError(std::move(text));
}
void __throw_runtime_error(const char* message) { throw LibraryError(message); }
void __throw_range_error(const char* message) { throw LibraryError(message); }
void __throw_overflow_error(const char* message) { throw LibraryError(message); }
void __throw_underflow_error(const char* message) { throw LibraryError(message); }

}  // namespace std
