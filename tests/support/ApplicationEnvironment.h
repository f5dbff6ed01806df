#pragma once
// The application set up as the program's start sets it up (OLE for the UI
// thread), once, before a test program's first test.
// Including this header is what asks for it.

#include <gtest/gtest.h>

#include "ui/components/Application.h"

class ApplicationEnvironment : public testing::Environment {
 public:
  void SetUp() override { Application->Initialize(); }
};

// GoogleTest owns the environment; an inline variable registers it once
// however many of the program's files include this.
inline const testing::Environment* const kApplicationEnvironment =
    testing::AddGlobalTestEnvironment(new ApplicationEnvironment);
