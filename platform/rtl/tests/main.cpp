// The runtime's tests run under a fixed locale and a fixed time zone, set before anything reads
// them: the date text and the local file times are then the same on every machine.

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("LC_ALL", "en_US.UTF-8", 1);
    setenv("TZ", "EST5", 1);  // five hours west of UTC all year round
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
