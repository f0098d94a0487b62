#pragma once
// One guard around every event handler: an exception becomes a message box, the busy flag is
// cleared, and nothing crosses the Qt event loop.

#include <exception>
#include <functional>

#include "platform/MessageSink.h"
#include "platform/Messages.h"

namespace kt {

// Runs handler; on any exception clears busy and shows the error's text in language through
// sink. Returns false when the handler was abandoned by an error.
bool RunGuarded(MessageSink& sink, bool& busy, const std::function<void()>& handler,
                Language language = Language::German);

}  // namespace kt
