#include "engine/Platform.h"

#include "engine/Log.h"

namespace engine {

void Platform::OpenURL(const std::string& url) {
    // Only web addresses are handed on: anything else could make the desktop open a local file
    // or run a handler.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Warning("OpenURL refused (not a web address): " + url);
        return;
    }
    urls_.push_back(url);
    if (port_) port_->OpenURL(url);
}

void Platform::Quit() {
    quit_ = true;
    if (port_) port_->Quit();
}

void Platform::setSleepTimeout(int value) {
    if (value == sleepTimeout_) return;
    sleepTimeout_ = value;
    if (port_) port_->SetSleepTimeout(value);
}

}  // namespace engine
