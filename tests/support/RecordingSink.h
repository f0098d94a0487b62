#pragma once
// A message sink for tests: records messages and questions, answers from a script.

#include <deque>
#include <vector>

#include "platform/MessageSink.h"
#include "platform/Ttunit.h"

namespace kt::test {

class RecordingSink : public MessageSink {
  public:
    void ShowMessage(const Text& message) override { Messages.push_back(message); }
    bool AskQuestion(const Text& question) override {
        Questions.push_back(question);
        if (Answers.empty()) {
            return false;
        }
        const bool a = Answers.front();
        Answers.pop_front();
        return a;
    }
    std::vector<Text> Messages;
    std::vector<Text> Questions;
    std::deque<bool> Answers;
};

}  // namespace kt::test
