#pragma once
// How a scene ends and says what it wants next. The answer is a little-endian
// record {own scene number, requested scene, further values} that the startup
// scene hands to the message dispatcher once the scene has returned.
//
//   SceneAnswer(message).Int(35).Int(sceneNo);   // rewrites the message
//   AnswerAndReturn(*this, {35, sceneNo});         // same, then returns
//
// The running-scene mark (flag::kRunningScene) is written here as well: scenes
// that the scenario engine must know about store their number on entry.

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "frame/serialize.h"
#include "frame/smart_ptr.h"
#include "game/shell/scene_numbers.h"

class CScene;

// Writes an answer into a message: the constructor empties and rewinds it for
// storing, each call appends one value.
class SceneAnswer {
public:
    explicit SceneAnswer(CSerialize& message) : message_(message) { message_.SetStoring(true); }

    SceneAnswer& Int(std::int32_t value) {
        message_.Serialize(value);
        return *this;
    }
    SceneAnswer& Byte(std::uint8_t value) {
        message_.Serialize(value);
        return *this;
    }

private:
    CSerialize& message_;
};

// Rewrites the scene's own creation message (the factory's mailbox message)
// with the int32 values and requests the return. Asking again in a later
// frame before the control acted is harmless: one return is carried out.
// False, and nothing requested, when the scene has no message or no control.
bool AnswerAndReturn(CScene& scene, std::initializer_list<std::int32_t> values);

// The common answer: the sender's number, the scene it asks for and, for some,
// one value more (AnswerAndReturn(*this, {kSceneNo, scene::kTitle})).
struct SceneRequest {
    std::int32_t sender;
    scene::SceneNo next;
    std::optional<std::int32_t> value = std::nullopt;
};
bool AnswerAndReturn(CScene& scene, const SceneRequest& request);

// Puts a new message holding the int32 values into the factory's mailbox and
// requests the return; the scene's own creation message stays as it was.
bool PostAnswerAndReturn(CScene& scene, std::initializer_list<std::int32_t> values);

// Puts the given message into the factory's mailbox and requests the
// return (for answers that hold more than int32 values).
bool PostMessageAndReturn(CScene& scene, smart_ptr<CSerialize> message);

// Requests the return without writing: the mailbox keeps what it held.
bool ReturnWithoutAnswer(CScene& scene);

// Stores the running scene's number in flag::kRunningScene without marking the
// system data as changed. Nothing happens for a scene without game vars.
void MarkRunningScene(CScene& scene, int sceneNo);
