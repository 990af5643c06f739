/*
 * Delivers each log line to the registered sinks in the order they were added, with one
 * process-wide lock guarding both the list and the delivery. The sinks print to stderr, append to
 * a file or collect lines in memory; the last has its own lock, because its readers do not hold
 * the log's.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

std::string_view toString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

std::mutex& Log::mutex() {
    // Created on first use, so logging works even during static initialisation elsewhere.
    static std::mutex m;
    return m;
}

std::vector<std::shared_ptr<LogSink>>& Log::sinks() {
    static std::vector<std::shared_ptr<LogSink>> s;
    return s;
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    const LogLine line{level, std::string(text)};
    // Held while the sinks run, and not recursive: a sink's write() must not log or change the
    // sink list.
    std::lock_guard lock(mutex());
    for (auto& sink : sinks()) sink->write(line);
}

LogSink* Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(mutex());
    sinks().push_back(std::move(sink));
    return sinks().back().get();
}

void Log::RemoveSink(const LogSink* sink) {
    std::lock_guard lock(mutex());
    auto& s = sinks();
    s.erase(std::remove_if(s.begin(), s.end(), [&](auto& p) { return p.get() == sink; }), s.end());
}

void Log::ClearSinks() {
    std::lock_guard lock(mutex());
    sinks().clear();
}

void StderrSink::write(const LogLine& line) {
    // Relies on the enum's order: a minimum of Warning drops Info and keeps Error.
    if (line.level < minimum_) return;
    std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(toString(line.level).size()),
                 toString(line.level).data(), line.text.c_str());
}

// Append mode keeps earlier content. If opening fails, file_ is null and write() drops its lines.
FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}

void FileSink::write(const LogLine& line) {
    if (!file_) return;
    std::fprintf(file_, "[%.*s] %s\n", static_cast<int>(toString(line.level).size()),
                 toString(line.level).data(), line.text.c_str());
    std::fflush(file_);
}

void CaptureSink::write(const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}

std::vector<LogLine> CaptureSink::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<LogLine> CaptureSink::drain() {
    std::lock_guard lock(mutex_);
    std::vector<LogLine> out;
    // Swapping under the lock empties the capture in one step, so no line is lost or returned
    // twice.
    out.swap(lines_);
    return out;
}

bool CaptureSink::contains(std::string_view text) const { return count(text) > 0; }

std::size_t CaptureSink::count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

void CaptureSink::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureSink>()) { Log::AddSink(sink_); }
// Removal goes by address, so other captures stay registered.
ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(sink_.get()); }

}  // namespace engine
