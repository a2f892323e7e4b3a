#pragma once

#include <gtest/gtest.h>

#include <system_error>

namespace snapkeep::testing {

// Success of an operation that returns why it failed, with the reason shown when it did fail:
//     ASSERT_TRUE(Succeeded(image.LoadJpeg(path, 1)));
inline ::testing::AssertionResult Succeeded(const std::error_code& error) {
    if (!error)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "failed: " << error.message() << " (" << error << ")";
}

}  // namespace snapkeep::testing
