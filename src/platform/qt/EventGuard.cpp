/*
 * Reports a handler's exception as a message and a false result, clearing busy first.
 */
#include "platform/qt/EventGuard.h"

#include "platform/Errors.h"

namespace kt {

bool RunGuarded(MessageSink& sink, bool& busy, const std::function<void()>& handler,
                Language language) {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        busy = false;
        // Building or showing the message can throw too; that is swallowed, so nothing leaves this
        // function.
        try {
            sink.ShowMessage(ErrorText(e, language));
        } catch (...) {
        }
    } catch (...) {
        busy = false;
        try {
            sink.ShowMessage(Say(language, Msg::UnknownError));
        } catch (...) {
        }
    }
    return false;
}

}  // namespace kt
