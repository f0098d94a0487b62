#pragma once
// The core's only way to talk to the user: plain messages and yes/no questions.
// The UI passes its dialog service, tests a recorder, the batch mode a writer to stderr.

#include "platform/Text.h"

namespace kt {

class MessageSink {
  public:
    virtual ~MessageSink() = default;
    // Shows a modal message with an OK button.
    virtual void ShowMessage(const Text& message) = 0;
    // Asks a yes/no question (the text already ends in "?"); true only for Yes.
    virtual bool AskQuestion(const Text& question) = 0;
};

// Shows nothing and answers No: for work whose messages nobody is to see (a trial run, a step
// that cannot fail).
class QuietSink : public MessageSink {
  public:
    void ShowMessage(const Text&) override {}
    bool AskQuestion(const Text&) override { return false; }
};

}  // namespace kt
