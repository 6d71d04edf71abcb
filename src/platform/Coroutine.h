#pragma once
// The standard coroutine support under one name. Some standard libraries (the web toolchain's)
// still ship it only as the older <experimental/coroutine>; the engine's
// sequences need no more than what both provide.
#if __has_include(<coroutine>)
#include <coroutine>
namespace gloop::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace gloop::co
#else
#include <experimental/coroutine>
namespace gloop::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace gloop::co
#endif
