#pragma once
// CSoundStreamFactory: makes the reader for a sound file, chosen by the
// file's extension: the WAVE reader for "wav"; then the reader classes named
// in the extension table (made through the process's DLL manager, so they may
// live in plug-ins); then the compressed-file reader; and when nothing can
// read the file, a silent null reader. A sound that a reader of another
// ending would take is said as such: the name is what is wrong. The file is
// read once (sound/sound_file.h) and the readers take those bytes; one that
// no reader takes is remembered and not read again while it stays as it was.

#include <string>

#include "frame/smart_ptr.h"
#include "frame/string_table.h"
#include "sound/sound_stream.h"

class IDllManager;

class CSoundStreamFactory {
public:
    CSoundStreamFactory();
    virtual ~CSoundStreamFactory() = default;
    virtual smart_ptr<ISoundStream> CreateStream(const std::string& name);

    // Extension (lower case, without the dot) -> reader class name.
    smart_ptr<CStringTable> GetExtensionTable() { return extensions_; }
    // The manager that makes the table's classes; the process's one unless
    // set (tests give their own).
    void SetDllManager(IDllManager* manager) { manager_ = manager; }

private:
    // `bytes`: the memory-file name of the file the factory read.
    smart_ptr<ISoundStream> CreateFromClass(const std::string& className, const std::string& bytes);
    // The reader the name's ending chooses that takes the bytes; none, with
    // `result` the compressed-file reader's code, when none does.
    smart_ptr<ISoundStream> ReaderOf(const std::string& bytes, const std::string& suffix, int& result);
    // For a sound no reader took: the ending ("wav", "ogg") of a name under
    // which a reader takes it, as the ending chooses the reader; empty when
    // no reader does.
    std::string EndingThatReads(const std::string& bytes, const std::string& suffix);
    // The readers this factory has (its manager, its extension table and
    // which of the table's classes the manager makes), which a failure it
    // remembers holds for.
    std::string Readers();

    smart_ptr<CStringTable> extensions_;
    IDllManager* manager_ = nullptr;
};
