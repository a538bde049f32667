/*
 * Reads a MIDI file into a shared sequence and plays it through a CMidiPlayback on the given
 * device, in two variants with different pause and device rules. ReadSequence serves both Open
 * methods, and each Open first calls Close to drop the previous piece. Each class pairs a pause
 * count with a saved position: Stop halts and saves, Replay undoes one Stop and starts again when
 * none is left. CMIDIOutputDM asks the playback whether it runs, while CMIDIOutputMCI keeps its
 * own playing_ flag, which Poll brings up to date at the end of a piece.
 */
#include "sound/midi_output.h"

#include <algorithm>

#include "frame/load_report.h"

namespace {

// 0, or Open's failure codes.
// A file that cannot be read is reported once.
int ReadSequence(CFile& file, const std::string& name, std::shared_ptr<const CMidiFile>& sequence) {
    if (const int read = file.Read(name); read != 0) {
        ReportUnread("sound", name, read, file.GetOpenError());
        return 1;
    }
    auto parsed = std::make_shared<CMidiFile>();
    if (const int parse = parsed->Parse(file.GetMemory(), file.GetSize()); parse != 0) {
        // A sound of another kind under a MIDI name: the name chose this reader.
        const std::string format = SniffFormat(file.GetMemory(), file.GetSize());
        // The hint stays empty for an unrecognised format or one sniffed as MIDI, and it is used
        // only with parse result 1.
        const std::string holds = format.empty() || format == "MIDI"
                                      ? std::string()
                                      : ": it holds " + format +
                                            " data, and a name ending in .mid is read as MIDI only (rename the file, "
                                            "or convert it to what its name says)";
        ReportUnloadable("sound", name,
                         parse == 1   ? "not a standard MIDI file" + holds
                         : parse == 3 ? "a MIDI file of format 2 or without tracks, which is not played"
                                      : "a damaged MIDI file" + InArchive(file.GetArchive()));
        return 2;
    }
    // Set only after a successful parse, so a failure leaves the caller's pointer as it was.
    sequence = std::move(parsed);
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- kind 2

CMIDIOutputDM::CMIDIOutputDM(CDirectMusic* device) : device_(device) {
    // The playback is created only here and only for a usable device, so code that reaches
    // playback_, StartAt included, relies on an earlier Usable() test.
    if (Usable()) playback_ = std::make_unique<CMidiPlayback>(device_);
}

CMIDIOutputDM::~CMIDIOutputDM() { Close(); }

bool CMIDIOutputDM::Usable() const { return device_ && device_->GetStatus() == 0; }

bool CMIDIOutputDM::CanUseMIDI() { return CDirectMusic::CanUseDirectMusic(); }

int CMIDIOutputDM::Open(const std::string& name) {
    if (!Usable()) return -1;
    Close();
    const int result = ReadSequence(file_, name, sequence_);
    if (result != 0) {
        file_.Close();
        return result;
    }
    playback_->SetSequence(sequence_);
    return 0;
}

int CMIDIOutputDM::Close() {
    if (!Usable()) return -1;
    // Stop may set pauseCount_ to 1 and save resumeMs_, so both are cleared only after it.
    Stop();
    playback_->SetSequence(nullptr);
    sequence_.reset();
    file_.Close();
    pauseCount_ = 0;
    resumeMs_ = 0;
    return 0;
}

void CMIDIOutputDM::StartAt(std::uint64_t ms) { playback_->Start(ms, loop_); }

int CMIDIOutputDM::Play() {
    if (!Usable()) return -1;
    if (!sequence_) return -2;
    pauseCount_ = 0;
    Stop();
    // Stop counts as a pause when it halts a running piece; the second reset keeps that pause from
    // carrying over into the new run.
    pauseCount_ = 0;
    resumeMs_ = 0;
    StartAt(0);
    return 0;
}

// Halting a running piece sets the count to 1, each further Stop adds one, and a piece that was
// never started stays at 0. Two Stops give 2: the first Replay lowers it to 1, the second reaches
// 0 and starts at resumeMs_.
int CMIDIOutputDM::Stop() {
    if (!Usable()) return -1;
    if (pauseCount_ > 0) ++pauseCount_;
    device_->CatchUp();
    if (playback_->IsRunning()) {
        pauseCount_ = 1;
        resumeMs_ = playback_->Halt();
    }
    return 0;
}

int CMIDIOutputDM::Replay() {
    if (!Usable()) return -1;
    if (!sequence_) return -2;
    if (pauseCount_ > 0 && --pauseCount_ == 0 && !playback_->IsRunning()) StartAt(resumeMs_);
    return 0;
}

bool CMIDIOutputDM::IsPlay() {
    if (!Usable()) return false;
    device_->CatchUp();
    return playback_->IsRunning();
}

// The flag is stored even when -1 is returned. StartAt hands it to the playback, so a change
// counts from the next start.
int CMIDIOutputDM::SetLoopPlay(bool loop) {
    loop_ = loop;
    return Usable() ? 0 : -1;
}

int CMIDIOutputDM::SetCurrentPos(int ms) {
    if (!Usable()) return -1;
    if (!sequence_) return -1;
    const int length = GetLength();
    if (length <= 0) return -2;
    // A pause ends here too: the sound plays on from the new position.
    device_->CatchUp();
    playback_->Halt();
    pauseCount_ = 0;
    // A length of 0 or less has already returned, so the clamp bounds are in order: with a length
    // of 5000, 9000 becomes 5000 and -20 becomes 0.
    resumeMs_ = static_cast<std::uint64_t>(std::clamp(ms, 0, length));
    StartAt(resumeMs_);
    return 0;
}

int CMIDIOutputDM::GetCurrentPos() {
    if (!Usable()) return -1;
    device_->CatchUp();
    if (!sequence_ || !playback_->IsRunning()) return -2;
    return static_cast<int>(playback_->PositionMs());
}

int CMIDIOutputDM::GetLength() {
    if (!Usable()) return -1;
    if (!sequence_) return -2;
    return sequence_->LengthMs();
}

int CMIDIOutputDM::SetVolume(int volume) {
    if (!Usable()) return -1;
    device_->SetMasterVolume(volume);
    return 0;
}

int CMIDIOutputDM::GetVolume() { return Usable() ? device_->GetMasterVolume() : -1; }

// ---------------------------------------------------------------- kind 1

CMIDIOutputMCI::CMIDIOutputMCI(CDirectMusic* device) : device_(device) {}

CMIDIOutputMCI::~CMIDIOutputMCI() { Close(); }

// Needs no device: the sequence is read and kept even while the device is unusable, and only
// OpenDevice fails then.
int CMIDIOutputMCI::Open(const std::string& name) {
    Close();
    const int result = ReadSequence(file_, name, sequence_);
    if (result != 0) file_.Close();
    return result;
}

// While deviceOpen_ is true, sequence_ and playback_ are both set; Close clears all three
// together. A repeated call returns 0 at once and keeps the existing playback.
int CMIDIOutputMCI::OpenDevice() {
    if (deviceOpen_) return 0;
    if (!sequence_ || !device_ || device_->GetStatus() != 0) return 1;
    playback_ = std::make_unique<CMidiPlayback>(device_);
    playback_->SetSequence(sequence_);
    deviceOpen_ = true;
    return 0;
}

int CMIDIOutputMCI::Close() {
    file_.Close();
    if (deviceOpen_) {
        // Halts the playback before it is destroyed. Stop also sets savedMs_ and pauseCount_,
        // which are cleared further down.
        if (playing_) Stop();
        playback_.reset();
        deviceOpen_ = false;
        savedMs_ = 0;
    }
    sequence_.reset();
    playing_ = false;
    pauseCount_ = 0;
    return 0;
}

// Runs only from IsPlay, SetCurrentPos and GetCurrentPos, so playing_ can stay true after the
// piece has ended until one of them is called.
void CMIDIOutputMCI::Poll() {
    if (!deviceOpen_ || !playing_) return;
    device_->CatchUp();
    if (playback_->HasFinished() && !playback_->IsRunning()) OnMessage(kNotifyMessage, kNotifySuccessful, 0);
}

int CMIDIOutputMCI::Play() {
    pauseCount_ = 0;
    if (OpenDevice() != 0) return 1;
    Stop();
    pauseCount_ = 0;
    // A loop starts again from the beginning when the piece completes,
    // without a gap.
    playback_->Start(0, loop_);
    playing_ = true;
    return 0;
}

int CMIDIOutputMCI::Stop() {
    if (pauseCount_ > 0) ++pauseCount_;
    if (!deviceOpen_) return 1;
    if (playing_) {
        pauseCount_ = 1;
        device_->CatchUp();
        savedMs_ = playback_->Halt();
        playing_ = false;
    }
    return 0;
}

// Starts only at a count of 1, lowers a higher one, and does nothing at 0. If the device cannot
// open, the count stays, so the call can be repeated.
int CMIDIOutputMCI::Replay() {
    if (pauseCount_ == 1) {
        if (OpenDevice() != 0) return 1;
        if (!playing_) playback_->Start(savedMs_, loop_);
        pauseCount_ = 0;
        playing_ = true;
    } else if (pauseCount_ > 1) {
        --pauseCount_;
    }
    return 0;
}

bool CMIDIOutputMCI::IsPlay() {
    Poll();
    return playing_;
}

int CMIDIOutputMCI::SetLoopPlay(bool loop) {
    loop_ = loop;
    // The flag counts when the piece completes, also for one that plays.
    if (deviceOpen_) playback_->SetLoop(loop);
    return 0;
}

int CMIDIOutputMCI::SetCurrentPos(int ms) {
    if (!deviceOpen_ || ms < 0) return -1;
    // Comes before playing_ is tested: a piece that has ended without a loop then counts as
    // stopped, and the new position is only saved for Replay.
    Poll();
    savedMs_ = static_cast<std::uint64_t>(std::min(ms, GetLength()));
    if (playing_) {
        playback_->Start(savedMs_, loop_);
    } else {
        playback_->Halt();
    }
    return 0;
}

int CMIDIOutputMCI::GetCurrentPos() {
    if (!deviceOpen_) return -1;
    Poll();
    return static_cast<int>(playing_ ? playback_->PositionMs() : savedMs_);
}

int CMIDIOutputMCI::GetLength() {
    if (!deviceOpen_ || !sequence_) return -1;
    return sequence_->LengthMs();
}

int CMIDIOutputMCI::OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
    if (message != kNotifyMessage || wParam != kNotifySuccessful || !deviceOpen_) return 0;
    if (loop_) {
        Play();
    } else {
        // The piece ended: it stops there, its position saved.
        if (pauseCount_ > 0) ++pauseCount_;
        // A count of 1 makes the ended piece look like one stopped once, so Replay starts from
        // savedMs_. Clearing playing_ keeps Poll from delivering the same end twice.
        pauseCount_ = 1;
        savedMs_ = playback_->PositionMs();
        playing_ = false;
    }
    return 1;
}
