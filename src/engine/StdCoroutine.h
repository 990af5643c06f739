#pragma once
// The standard library's coroutine support under one name, engine::stdco. C++20's <coroutine>
// where the library has it; the browser build's libc++ 13 has only the pre-standard
// <experimental/coroutine>, which its clang-14 still accepts for the same kind of coroutine
// (with a deprecation warning the web build turns off).
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::stdco {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::stdco
#else
#include <experimental/coroutine>
namespace engine::stdco {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::stdco
#endif
