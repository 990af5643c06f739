# Dependencies of the browser build (included by Dependencies.cmake under Emscripten). The game's
# libraries need only two header-only libraries, glm and nlohmann/json: the host's Debian
# headers are used as they are, through a folder that holds nothing else (adding /usr/include
# itself would mix the host's C library into the WebAssembly build). Libraries with compiled
# code (SQLite, SDL, ImGui, cairo, ENet) have no WebAssembly build here: the web front end
# does without them.
function(c3d_host_header_library target header)
  get_filename_component(folder ${header} DIRECTORY)
  find_path(${target}_ROOT ${header} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${target}_ROOT)
    message(FATAL_ERROR "web build: ${header} not found in /usr/include (scripts/install-deps installs it)")
  endif()
  set(links ${CMAKE_BINARY_DIR}/host-headers)
  file(MAKE_DIRECTORY ${links})
  if(NOT EXISTS ${links}/${folder})
    file(CREATE_LINK ${${target}_ROOT}/${folder} ${links}/${folder} SYMBOLIC)
  endif()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${links})
endfunction()

c3d_host_header_library(glm::glm glm/glm.hpp)
c3d_host_header_library(nlohmann_json::nlohmann_json nlohmann/json.hpp)

# libc++ 13 has only <experimental/coroutine> (see engine/StdCoroutine.h); clang-14 warns that
# it goes away in LLVM 15, which this toolchain does not use.
add_compile_options(-Wno-deprecated-experimental-coroutine)

set(C3D_WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the web build puts the site: index.html, .js, .wasm, data")
