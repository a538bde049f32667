#pragma once
// What the game holds a data file to before its loader decodes it: a bound
// on its size, and a memory of the files that did not load, so that a
// picture or a sound asked for again and again (a background on screen, the
// music of a scene played anew) is not read again each time it is asked for.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/file_stamp.h"

class CFile;

// Why a file (or archive entry, `archive` naming the archive) of `size`
// bytes is not read: it is beyond `mostBytes`, the bound of `what` ("a
// picture file").
std::string TooLargeReason(std::uint64_t size, const std::string& archive, std::uint64_t mostBytes,
                           const std::string& what);

// The stamps of the places a name is read from (CFile::PlacesOf): its file,
// and the archives that may stand in for its folders.
struct LoadPlaces {
    std::vector<platform::FileStamp> stamps;
    bool operator==(const LoadPlaces&) const = default;
};
LoadPlaces StampLoadPlaces(const std::string& name);

// The names of one kind of file whose loads failed, each with its failed
// load's result and the stamps of its places. Any thread may use it.
class FailedLoads {
public:
    // Reads the name as the loads of this kind read it (with their bound),
    // giving the read's result.
    using ReadName = std::function<int(CFile& file, const std::string& name)>;
    explicit FailedLoads(ReadName read) : read_(std::move(read)) {}

    // Remembers that the name's file did not load (`result`, the failed
    // load's result, not 0): its bytes are not of the kind, are damaged, or
    // are beyond the bound. `read`: the file as the failed load read it
    // (`readResult`, its read's result). The places are stamped now, after
    // that read, and the failure is remembered only where the name read once
    // more after the stamps gives the same as `read`: a file that changed
    // during the failed read, or since, is read again next time. Every load
    // that succeeds is spared the stamps; the read again is paid once, by a
    // file that fails. `with`: what else the load depended on (the readers
    // it had), which a later load must have alike for the failure to stand.
    void Remember(const std::string& name, CFile& read, int readResult, int result,
                  const std::string& with = std::string());

    // The result of the name's last failed load while its places are as they
    // were before that read; 0 when it is not remembered or one of them
    // changed (a file written, replaced, come or gone), which forgets it.
    int Recall(const std::string& name, const std::string& with = std::string());

private:
    struct Failed {
        LoadPlaces places;
        std::string with;
        int result = 0;
    };
    bool ReadsAlike(const std::string& name, CFile& read, int readResult);

    ReadName read_;
    std::mutex mutex_;
    std::unordered_map<std::string, Failed> failed_;
};
