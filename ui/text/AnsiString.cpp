/*
 * Cuts 1-based substrings clipped to the text: on "abc", SubString(0, 5) gives "abc".
 */
#include "ui/text/AnsiString.h"

AnsiString AnsiString::SubString(int index, int count) const {
  if (index < 1) index = 1;
  if (count <= 0 || index > Length()) return AnsiString();
  return AnsiString(text_.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}
