#pragma once

// Whether this build runs under AddressSanitizer (scripts/test builds so): a test that only a
// sanitizer can fail, by a use after free, asserts nothing without it and skips itself instead.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool underAddressSanitizer = true;
#else
inline constexpr bool underAddressSanitizer = false;
#endif
#else
inline constexpr bool underAddressSanitizer = false;
#endif

#define SKIP_WITHOUT_ADDRESS_SANITIZER()                                                                     \
    do {                                                                                                     \
        if (!underAddressSanitizer)                                                                          \
            QSKIP("Only AddressSanitizer sees what this checks: build with -DMIVORA_ASAN=ON");               \
    } while (false)
