#pragma once
// Log lines into the browser's console: info as console.info, warnings as console.warn, errors
// as console.error, each as "[level] text" like the desktop's standard error.
#include "engine/Log.h"

namespace c3d::web {

class ConsoleSink final : public engine::LogSink {
public:
    void write(const engine::LogLine& line) override;
};

}  // namespace c3d::web
