// A shared library without the plug-in export: the manager must refuse it.

extern "C" __attribute__((visibility("default"))) int FixtureBareValue() { return 7; }
