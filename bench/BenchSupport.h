#pragma once
// Stand-ins for the program's message boxes and file store, shared by the benchmark programs.

#include <string>

#include "TestFiles.h"
#include "platform/MessageSink.h"

namespace kt::bench {

// Counts the messages instead of showing them; every question is answered No.
class CountingSink : public MessageSink {
  public:
    void ShowMessage(const Text& message) override {
        ++Messages;
        Last = message;
    }
    bool AskQuestion(const Text&) override { return false; }
    int Messages = 0;
    Text Last;
};

// A FileStore on the standard library, as the writer tests use it: writes through a temporary
// file renamed over the target, as the program's own store does.
using BenchFileStore = test::DiskFileStore;

}  // namespace kt::bench
