#pragma once
// Services of the device: the screen's sleep time-out, opening a web address, quitting. The
// desktop port acts on them; headless runs only record them.
#include <string>
#include <vector>

namespace engine {

inline constexpr int kSleepNever = -1;
inline constexpr int kSleepSystemSetting = -2;

class PlatformPort {
public:
    virtual ~PlatformPort() = default;
    virtual void OpenURL(const std::string& url) = 0;
    virtual void Quit() = 0;
    virtual void SetSleepTimeout(int value) = 0;
};

class Platform {
public:
    void setPort(PlatformPort* port) { port_ = port; }
    void OpenURL(const std::string& url);
    void Quit();
    void setSleepTimeout(int value);
    [[nodiscard]] int sleepTimeout() const { return sleepTimeout_; }
    [[nodiscard]] bool quitRequested() const { return quit_; }
    [[nodiscard]] const std::vector<std::string>& openedUrls() const { return urls_; }

private:
    PlatformPort* port_ = nullptr;
    int sleepTimeout_ = kSleepSystemSetting;
    bool quit_ = false;
    std::vector<std::string> urls_;
};

}  // namespace engine
