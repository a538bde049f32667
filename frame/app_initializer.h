#pragma once
// CAppInitializer: the first object of the program. It keeps the start
// arguments, marks the process multi-threaded (singletons lock from now on)
// and runs the start-up callbacks; its destructor waits for every thread,
// clears the mark and runs the exit callbacks.

class CAppInitializer {
public:
    CAppInitializer(void* instance, void* prevInstance, const char* cmdLine, int showCmd);
    ~CAppInitializer();
    CAppInitializer(const CAppInitializer&) = delete;
    CAppInitializer& operator=(const CAppInitializer&) = delete;

    // The live initializer, or null outside its lifetime.
    static CAppInitializer* GetAppInitializer();

    void* GetInstance() const { return instance_; }
    void* GetPrevInstance() const { return prevInstance_; }
    const char* GetCmdLine() const { return cmdLine_; }
    int GetShowCmd() const { return showCmd_; }

private:
    void* instance_;
    void* prevInstance_;
    const char* cmdLine_;
    int showCmd_;
};
