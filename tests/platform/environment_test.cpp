// The environment as the game reads it: a set value as it is, an unset and an
// empty one alike as nothing.
#include "platform/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Environment, ASetValueAsItIsUnsetAndEmptyAsNothing) {
    const char* name = "MORVEL_ENVIRONMENT_TEST";
    const struct {
        const char* value;  // null: unset
        std::string read;
    } cases[] = {{"12", "12"}, {" a b ", " a b "}, {"", ""}, {nullptr, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            ::setenv(name, c.value, 1);
        else
            ::unsetenv(name);
        EXPECT_EQ(platform::EnvironmentValue(name), c.read);
    }
    ::unsetenv(name);
}

}  // namespace
