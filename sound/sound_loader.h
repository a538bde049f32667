#pragma once
// CSoundLoader: a numbered list of sounds. Entry n names a file; loading it
// makes the sound through the sound factory and opens it. Sounds load on
// first use and the least recently used ones go when the cache limit is met.

#include <string>
#include <vector>

#include "frame/load_cache.h"
#include "frame/smart_ptr.h"
#include "sound/sound.h"
#include "sound/sound_factory.h"

class CSoundLoader : public CLoadCache {
public:
    CSoundLoader() = default;
    ~CSoundLoader() override = default;

    // The factory that makes the sounds; set before the first load.
    void SetFactory(const smart_ptr<CSoundFactory>& factory) { factory_ = factory; }
    smart_ptr<CSoundFactory> GetFactory() { return factory_; }

    void OnSetSize(int count) override;
    // Releases every entry and empties the list of sounds.
    void Clear() override;
    // -1 n out of range; -2 no factory; -3 a name that leads out of the game
    // folder (said once, as written; the sound is made but nothing is
    // opened, not even to look whether it is there); else the result of
    // opening the sound (0 done). The name loses a leading "./" (or ".\\")
    // and "/"; when no such file lies below the base folder, the last
    // data-root folder is tried. The sound is made and opened once.
    int OnLoad(int n) override;
    // -1 out of range, else 0: the entry's handle is dropped.
    int OnRelease(int n) override;
    // Loads entry n when needed and returns its sound: one that plays
    // nothing when its file could not be opened, an empty handle when n is
    // out of range or no factory is set.
    virtual smart_ptr<ISound> Get(int n);

    // The name OnLoad opens for a list entry name.
    static std::string ResolveName(std::string name);

protected:
    std::vector<smart_ptr<ISound>> sounds_;
    smart_ptr<CSoundFactory> factory_;
};
