#pragma once
// ICounter: the common face of the wrapping, saturating and interpolating
// counters, which also store and load themselves: five 32-bit values, in
// the order of their fields.

#include "frame/serialize.h"

class ICounter : public ISerializable {
public:
    void Serialize(CSerialize& stream) override = 0;
    ~ICounter() override = default;
    virtual int Get() = 0;
    virtual void Set(int value) = 0;
    // One step towards the end (Dec: back towards the start); both return
    // the new value.
    virtual int Inc() = 0;
    virtual int Dec() = 0;
    virtual bool IsBegin() = 0;
    virtual bool IsEnd() = 0;
};
