// libFuzzer entry point: build with the "fuzz" preset (clang-16), run as docs/matchmaker.md says.
#include "NetDecodersHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)fuzz::RunNetDecoders(data, size);
    return 0;
}
