// A plug-in as the game's plug-ins are made: one export that registers its
// classes with the manager it is given.

#include "frame/dll_manager.h"
#include "tests/frame/plugin_fixture/fixture_classes.h"

namespace {

FixtureProbe probe;

class Greeter : public IFixtureGreeter {
public:
    int Answer() override { return 42; }
};

class GreeterCreator : public IClassCreator {
public:
    void* Create() override { return static_cast<IFixtureGreeter*>(new Greeter); }
};

class ProbeCreator : public IClassCreator {
public:
    void* Create() override { return &probe; }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) void BrauDllInitializer(IDllManager* manager) {
    ++probe.initializerCalls;
    manager->RegisterClass(kFixtureGreeter, new GreeterCreator);
    manager->RegisterClass(kFixtureProbe, new ProbeCreator);
}
