#pragma once
// Per-thread initialisation of the host's component runtime. Linux has none,
// so the default service accepts every call and does nothing; tests install
// their own to watch the calls and to make initialisation fail.

namespace platform {

class ComService {
public:
    virtual ~ComService() = default;
    // 0 on success; anything else means the thread is not initialised.
    virtual int Initialize() = 0;
    virtual void Uninitialize() = 0;
};

int ComInitialize();
void ComUninitialize();

// Replaces the service (nullptr restores the default). Not owned.
void InstallComService(ComService* service);

}  // namespace platform
