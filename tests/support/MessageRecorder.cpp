/*
 * Takes over a control's WindowProc at construction and restores the saved one on Remove or
 * destruction, at most once. Hook records each message before passing it on, then writes back the
 * result. The clear counter covers a Clear made while a message, or one nested in it, is handled.
 * In that case the late result is not written into a vector that no longer holds the record.
 */
#include "tests/support/MessageRecorder.h"

MessageRecorder::MessageRecorder(TWinControl& control)
    : control_(control), saved_(control.WindowProc) {
  control_.WindowProc = Method();
}

void MessageRecorder::Remove() {
  // installed_ makes a second Remove, such as the destructor's after an explicit call, do nothing.
  if (installed_) control_.WindowProc = saved_;
  installed_ = false;
}

void MessageRecorder::Hook(TMessage& message) {
  // Recorded as it arrives, so that the order is the order the system sent
  // them in; the answer is filled in once there is one.
  const size_t at = messages_.size();
  const int clears = clears_;
  messages_.push_back({message.Msg, message.WParam, message.LParam, 0});
  auto answer = answers_.find(message.Msg);
  if (answer != answers_.end()) {
    message.Result = answer->second;
  } else {
    saved_(message);
  }
  // The index stays valid even if nested messages reallocated the vector. After a Clear, though,
  // `at` may lie past the end, so the result is then dropped.
  if (clears == clears_) messages_[at].Result = message.Result;
}

std::vector<UINT> MessageRecorder::Seen() const {
  std::vector<UINT> seen;
  seen.reserve(messages_.size());
  for (const TMessage& message : messages_) seen.push_back(message.Msg);
  return seen;
}

int MessageRecorder::Count(UINT msg) const {
  int count = 0;
  for (const TMessage& message : messages_) count += message.Msg == msg;
  return count;
}

const TMessage* MessageRecorder::Last(UINT msg) const {
  for (auto it = messages_.rbegin(); it != messages_.rend(); ++it) {
    if (it->Msg == msg) return &*it;
  }
  return nullptr;
}

void MessageRecorder::Clear() {
  messages_.clear();
  // The bump tells every Hook still on the stack that its record is gone.
  ++clears_;
}
