#pragma once
// What the test plug-in's classes make, known to the plug-in and the tests.

class IFixtureGreeter {
public:
    virtual int Answer() = 0;
    virtual ~IFixtureGreeter() = default;
};

// "Fixture.Probe" hands out the plug-in's one probe (not a new object).
struct FixtureProbe {
    int initializerCalls = 0;
};

inline constexpr const char* kFixtureGreeter = "Fixture.Greeter";
inline constexpr const char* kFixtureProbe = "Fixture.Probe";
