#include "platform/qt/EventGuard.h"

namespace kt {

bool RunGuarded(MessageSink& sink, bool& busy, const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        busy = false;
        try {
            sink.ShowMessage(e.what());
        } catch (...) {
        }
    } catch (...) {
        busy = false;
        try {
            sink.ShowMessage("Unbekannter Fehler");
        } catch (...) {
        }
    }
    return false;
}

}  // namespace kt
