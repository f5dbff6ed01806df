// The program's terminate handler. The standard library's own one prints the
// escaped exception's demangled type to a console this GUI program does not
// have; it costs the exe a demangler and a printf, about a third of its size.
// Nothing can escape here anyway: the entry point and every window procedure
// catch everything.

#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
