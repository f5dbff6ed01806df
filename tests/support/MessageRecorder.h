#pragma once
// A window procedure hook as a caller of the layer writes one: it takes a
// control's WindowProc, keeps every message that reaches it with its
// parameters and the answer it got, answers the messages it is told to
// answer and hands all others to the procedure it replaced, which it puts
// back when removed or destroyed.

#include <windows.h>

#include <map>
#include <vector>

#include "ui/components/WinControl.h"

class MessageRecorder {
 public:
  explicit MessageRecorder(TWinControl& control);
  ~MessageRecorder() { Remove(); }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  // `msg` no longer reaches the replaced procedure; it gets `result`.
  void Answer(UINT msg, LRESULT result) { answers_[msg] = result; }
  // Puts the replaced procedure back; what was recorded stays.
  void Remove();

  // The procedure it replaced, and the method it put in its place.
  const TWndMethod& Saved() const { return saved_; }
  TWndMethod Method() { return TWndMethod(this, &MessageRecorder::Hook); }

  // Every message in the order it arrived (one sent while another is handled
  // comes after that one), with the answer it got: the replaced procedure's,
  // or the recorder's own for the messages it answers.
  const std::vector<TMessage>& Messages() const { return messages_; }
  // The message numbers alone, in the same order.
  std::vector<UINT> Seen() const;
  int Count(UINT msg) const;
  // The last `msg` that arrived, or null.
  const TMessage* Last(UINT msg) const;
  void Clear();

 private:
  void Hook(TMessage& message);

  TWinControl& control_;
  TWndMethod saved_;
  bool installed_ = true;
  std::map<UINT, LRESULT> answers_;
  std::vector<TMessage> messages_;
  // How many times the record was cleared: a message whose handling saw a
  // Clear() has no record left to take its answer.
  int clears_ = 0;
};
