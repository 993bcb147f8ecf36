// The test binary reads the default bindings of the built assets once when it starts, as the
// game does (app/main.cpp), so every test's engine plays the shipped defaults.
#include "game/shell/BindingDefaults.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

class BindingDefaultsSetup : public ::testing::Environment {
  public:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(game::BindingDefaults::install(testing_support::builtAssets(), error)) << error;
    }
};

[[maybe_unused]] ::testing::Environment* const kSetup =
    ::testing::AddGlobalTestEnvironment(new BindingDefaultsSetup);

} // namespace
