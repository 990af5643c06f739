#pragma once
// The debug log: info, warning and error lines. Game code writes plain texts ("Green Win",
// "kill = 1"); sinks decide where they go. The log is process-wide, like a platform's console:
// a line written anywhere reaches every registered sink, in order.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

[[nodiscard]] std::string_view toString(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// A destination for log lines. Sinks are called on the writing thread under the log's lock.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogLine& line) = 0;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Registers a sink; it receives every line until removed. Returns the sink for convenience.
    static LogSink* AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const LogSink* sink);
    static void ClearSinks();

private:
    static std::mutex& mutex();
    static std::vector<std::shared_ptr<LogSink>>& sinks();
};

// Writes "[info] text" style lines to stderr. Info lines can be silenced (the tools do).
class StderrSink final : public LogSink {
public:
    explicit StderrSink(LogLevel minimum = LogLevel::Info) : minimum_(minimum) {}
    void write(const LogLine& line) override;

private:
    LogLevel minimum_;
};

// Appends every line to a file (opened once, flushed per line so a crash keeps the tail).
class FileSink final : public LogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    [[nodiscard]] bool ok() const { return file_ != nullptr; }
    void write(const LogLine& line) override;

private:
    std::FILE* file_ = nullptr;
};

// Keeps lines in memory; tests read them, the headless runner drains them into its dumps.
class CaptureSink final : public LogSink {
public:
    void write(const LogLine& line) override;
    [[nodiscard]] std::vector<LogLine> lines() const;
    // Lines written since the last drain, removed from the capture.
    std::vector<LogLine> drain();
    [[nodiscard]] bool contains(std::string_view text) const;
    [[nodiscard]] std::size_t count(std::string_view text) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

// Registers a CaptureSink for the lifetime of the object (tests).
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    CaptureSink& operator*() { return *sink_; }
    CaptureSink* operator->() { return sink_.get(); }

private:
    std::shared_ptr<CaptureSink> sink_;
};

}  // namespace engine
