// The standard library's error paths as the program throws them: the
// exceptions a caller catches, and the library's own text in what().

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/LayerTest.h"
#include "ui/components/Application.h"

namespace {

std::string Caught(void (*fail)()) {
  try {
    fail();
  } catch (const std::bad_alloc&) {
    return "bad_alloc";
  } catch (const std::exception& error) {
    return error.what();
  }
  return "nothing";
}

TEST(LibraryErrors, ThrownAsTheProgramCatchesThem) {
  EXPECT_NE(Caught([] { (void)std::string("radio").substr(9); }).find("substr"), std::string::npos);
  EXPECT_NE(Caught([] { (void)std::string("radio").at(9); }).find("basic_string"),
            std::string::npos);
  EXPECT_NE(Caught([] {
              std::vector<int>().reserve(std::vector<int>().max_size() + 1);
            }).find("vector::reserve"),
            std::string::npos);
  EXPECT_EQ(Caught([] { std::vector<double>(std::size_t(-1) / 16); }), "bad_alloc");
}

// In a handler, the application's display shows the library's text.
TEST(LibraryErrors, TheDisplayShowsTheLibrarysText) {
  ExceptionRecorder display;
  try {
    (void)std::string("radio").substr(9);
  } catch (...) {
    Application->HandleException(nullptr);
  }
  ASSERT_EQ(display.Messages().size(), 1u);
  EXPECT_NE(display.Messages()[0].find("substr"), std::string::npos);
}

}  // namespace
