#pragma once
// The shortest text that reads back as the same float ("2", "-3.5", "0.1", "1e-05"), as
// std::to_chars writes it. Standard libraries without a floating-point to_chars (the browser
// build's libc++ 13) get the same text from printf's digits: as few as read back exactly, in
// plain or scientific notation, whichever is shorter.
#include <string>

namespace engine {

[[nodiscard]] std::string FloatText(float value);

// The printf road on its own (tests compare it with to_chars's).
[[nodiscard]] std::string FloatTextByPrintf(float value);

}  // namespace engine
