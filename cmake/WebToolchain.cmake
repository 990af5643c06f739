# Toolchain of the browser build (the "web" preset): Debian's Emscripten (3.1.6: clang-14 with
# libc++ 13) compiling to WebAssembly. Emscripten's linker runs JavaScript tools that need
# Debian's packaged node modules (acorn), hence NODE_PATH on every compile and link, however
# the build is started.
set(C3D_EMSCRIPTEN_TOOLCHAIN "/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake")
if(DEFINED ENV{EMSCRIPTEN} AND EXISTS "$ENV{EMSCRIPTEN}/cmake/Modules/Platform/Emscripten.cmake")
  set(C3D_EMSCRIPTEN_TOOLCHAIN "$ENV{EMSCRIPTEN}/cmake/Modules/Platform/Emscripten.cmake")
endif()
if(NOT EXISTS "${C3D_EMSCRIPTEN_TOOLCHAIN}")
  message(FATAL_ERROR "Emscripten is not installed (no ${C3D_EMSCRIPTEN_TOOLCHAIN}); scripts/install-deps installs it")
endif()
set(ENV{NODE_PATH} "/usr/share/nodejs")
include("${C3D_EMSCRIPTEN_TOOLCHAIN}")
set(CMAKE_C_COMPILER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
set(CMAKE_CXX_COMPILER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
set(CMAKE_C_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
