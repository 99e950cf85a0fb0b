#pragma once

#include <string>

// Reports WHAT and DETAIL on standard error and aborts: how a fuzz target or a test helper that
// has no test framework behind it stops at a broken invariant.
[[noreturn]] void Fail(const char* what, const std::string& detail);
