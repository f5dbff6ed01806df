// Method pointers: an object and one of its member functions, saved,
// compared, replaced and put back by plain assignment.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/components/Method.h"

namespace {

// Each member appends a line naming the object and the member it ran on, so a test can read from
// the log which object and which member a call reached.
class Recorder {
 public:
  explicit Recorder(std::string name) : name_(std::move(name)) {}
  virtual ~Recorder() = default;

  void First(std::vector<std::string>& log, int value) {
    log.push_back(name_ + ".First " + std::to_string(value));
  }
  void Second(std::vector<std::string>& log, int value) {
    log.push_back(name_ + ".Second " + std::to_string(value));
  }
  // Virtual so that a method built from &Recorder::Overridden can be checked to run Derived's
  // override rather than this body.
  virtual void Overridden(std::vector<std::string>& log, int) { log.push_back(name_ + ".base"); }

 protected:
  std::string name_;
};

class Derived : public Recorder {
 public:
  using Recorder::Recorder;
  void Overridden(std::vector<std::string>& log, int) override {
    log.push_back(name_ + ".derived");
  }
};

// A class whose member pointers are larger than a plain function pointer
// (a second base moves `this`).
class Other {
 public:
  virtual ~Other() = default;
  int padding = 0;
};
// Recorder is the second base here, so converting a TwoBases* to Recorder* moves the pointer past
// Other; the test at 129 checks that the call still reads this Recorder's name_, "two".
class TwoBases : public Other, public Recorder {
 public:
  TwoBases() : Recorder("two") {}
};

using Method = TMethod<std::vector<std::string>&, int>;

TEST(Method, CallsTheMemberOnItsObjectWithTheArguments) {
  Recorder a("a");
  std::vector<std::string> log;
  Method method(&a, &Recorder::Second);
  method(log, 5);
  EXPECT_EQ(log, std::vector<std::string>{"a.Second 5"});
}

TEST(Method, AnEmptyMethodIsFalseAndCallingItDoesNothing) {
  // A default-built method must test false, and calling it must leave the log untouched; a method
  // set with an object and a member tests true.
  Method empty;
  EXPECT_FALSE(empty);
  std::vector<std::string> log;
  empty(log, 1);
  EXPECT_TRUE(log.empty());
  Recorder a("a");
  EXPECT_TRUE(Method(&a, &Recorder::First));
}

TEST(Method, AVirtualMemberCallsTheObjectsOverride) {
  Derived d("d");
  std::vector<std::string> log;
  // The member pointer is the base's and the object is reached through a Recorder*, yet the log
  // must show "d.derived".
  Method(static_cast<Recorder*>(&d), &Recorder::Overridden)(log, 0);
  EXPECT_EQ(log, std::vector<std::string>{"d.derived"});
}

TEST(Method, AMemberOfASecondBaseReachesThatBase) {
  TwoBases object;
  std::vector<std::string> log;
  Method(static_cast<Recorder*>(&object), &Recorder::First)(log, 3);
  EXPECT_EQ(log, std::vector<std::string>{"two.First 3"});
}

TEST(Method, SavedReplacedAndPutBackByAssignment) {
  Recorder a("a"), b("b");
  std::vector<std::string> log;
  Method current(&a, &Recorder::First);
  // A copy: replacing current afterwards leaves saved as it was, so assigning it back restores a
  // with First, giving "b.Second 1" then "a.First 2".
  const Method saved = current;
  current = Method(&b, &Recorder::Second);
  current(log, 1);
  current = saved;
  current(log, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"b.Second 1", "a.First 2"}));
  EXPECT_TRUE(current == saved);
}

struct EqualityCase {
  const char* name;
  int leftObject, leftMember;  // object 0 or 1; member 0 First, 1 Second, 2 Overridden; -1 empty
  int rightObject, rightMember;
  bool equal;
};

class MethodEquality : public testing::TestWithParam<EqualityCase> {
 protected:
  // Any negative member gives an empty method whatever the object, so BothEmpty (objects 0 and 1)
  // must compare equal; for example, (1, 2) gives b_ with Overridden.
  Method Make(int object, int member) {
    if (member < 0) return Method();
    Recorder* target = object == 0 ? &a_ : &b_;
    // The order here must match the member codes in EqualityCase: 0 First, 1 Second, 2 Overridden.
    void (Recorder::*members[])(std::vector<std::string>&, int) = {
        &Recorder::First, &Recorder::Second, &Recorder::Overridden};
    return Method(target, members[member]);
  }

  Recorder a_{"a"};
  Recorder b_{"b"};
};

TEST_P(MethodEquality, SameObjectAndSameMemberOnly) {
  const EqualityCase& c = GetParam();
  const Method left = Make(c.leftObject, c.leftMember);
  const Method right = Make(c.rightObject, c.rightMember);
  EXPECT_EQ(left == right, c.equal);
  // Both orders are checked, so the comparison must give the same answer from either side.
  EXPECT_EQ(right == left, c.equal);
}

// The last argument names each instance after the case's name field, so every name must be unique
// and usable as a test name.
INSTANTIATE_TEST_SUITE_P(
    Pairs, MethodEquality,
    testing::Values(EqualityCase{"SameObjectSameMember", 0, 0, 0, 0, true},
                    EqualityCase{"SameVirtualMember", 1, 2, 1, 2, true},
                    EqualityCase{"SameObjectOtherMember", 0, 0, 0, 1, false},
                    EqualityCase{"OtherObjectSameMember", 0, 0, 1, 0, false},
                    EqualityCase{"VirtualAgainstPlainMember", 0, 2, 0, 0, false},
                    EqualityCase{"BothEmpty", 0, -1, 1, -1, true},
                    EqualityCase{"EmptyAgainstSet", 0, -1, 0, 0, false}),
    [](const testing::TestParamInfo<EqualityCase>& info) { return std::string(info.param.name); });

}  // namespace
