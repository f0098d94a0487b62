#pragma once
// The core's only way to talk to the user: plain messages and yes/no questions.
// The UI passes its dialog service, tests a recorder, the batch mode a writer to stderr.

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/Text.h"

namespace kt {

class MessageSink {
  public:
    virtual ~MessageSink() = default;
    // Shows a modal message with an OK button.
    virtual void ShowMessage(const Text& message) = 0;
    // Asks a yes/no question (the text already ends in "?"); true only for Yes.
    virtual bool AskQuestion(const Text& question) = 0;
    // A message about line `line` (1-based) of the file being read. Shown like any other
    // message unless the sink keeps the messages together with their lines.
    virtual void ShowLineMessage(std::size_t /*line*/, const Text& message) {
        ShowMessage(message);
    }
};

// A message as a message list keeps it: the line of the file it is about (0: none) and its text.
struct ListedMessage {
    std::size_t Line = 0;
    Text Message;
    bool operator==(const ListedMessage&) const = default;
};

// Keeps the messages of one operation (an open, a save) in the order they came, so that they
// can be shown together at its end. Questions cannot wait: the messages kept so far are handed
// on first, in order, then the question is asked through `next`.
class MessageCollector : public MessageSink {
  public:
    explicit MessageCollector(MessageSink& next) : next_(next) {}
    void ShowMessage(const Text& message) override { kept_.push_back({0, message}); }
    void ShowLineMessage(std::size_t line, const Text& message) override {
        kept_.push_back({line, message});
    }
    bool AskQuestion(const Text& question) override {
        for (const ListedMessage& m : Take()) {
            if (m.Line == 0) {
                next_.ShowMessage(m.Message);
            } else {
                next_.ShowLineMessage(m.Line, m.Message);
            }
        }
        return next_.AskQuestion(question);
    }
    // Takes the messages kept so far (in order); none are kept afterwards.
    std::vector<ListedMessage> Take() { return std::exchange(kept_, {}); }

  private:
    MessageSink& next_;
    std::vector<ListedMessage> kept_;
};

// Shows nothing and answers No: for work whose messages nobody is to see (a trial run, a step
// that cannot fail).
class QuietSink : public MessageSink {
  public:
    void ShowMessage(const Text&) override {}
    bool AskQuestion(const Text&) override { return false; }
};

}  // namespace kt
