#pragma once
// Which sanitizer the test programs are built with: TEST_LEAK_CHECK where AddressSanitizer
// checks for leaks as each program ends, TEST_THREAD_CHECK under ThreadSanitizer.

#if defined(__SANITIZE_ADDRESS__)
#define TEST_LEAK_CHECK 1
#elif defined(__SANITIZE_THREAD__)
#define TEST_THREAD_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEST_LEAK_CHECK 1
#elif __has_feature(thread_sanitizer)
#define TEST_THREAD_CHECK 1
#endif
#endif
#ifndef TEST_LEAK_CHECK
#define TEST_LEAK_CHECK 0
#endif
#ifndef TEST_THREAD_CHECK
#define TEST_THREAD_CHECK 0
#endif
