#pragma once
// CSerialize: one byte stream in memory for both directions. While storing,
// every Serialize call appends the bytes of its value; while loading, the
// same call reads them back at the read position into the caller's variable,
// so one call sequence per record both writes and reads it.
//
// Stream form (no header, version or checksum; items follow in call order):
//   1-byte value   the byte
//   2-byte value   2 bytes, little-endian
//   4-byte value   4 bytes, little-endian
//   string         its bytes, then one 0 byte
//   vector         element count as a 4-byte value, then each element
//   nested stream  its data as a vector of bytes, its storing flag as one
//                  byte (1 or 0), its position as a 4-byte value
//
// Save files and system data come from outside the program, so every load is
// checked against the end of the data. A load that runs out of bytes sets the
// failure flag (IsFailed), yields zero or empty, moves the position to the
// end, and never reads beyond it; a vector count is cut to what the remaining
// bytes can hold. Callers test IsFailed after loading a record and treat a
// failed load as "no valid data".

#include <cstdint>
#include <string>
#include <vector>

class CSerialize;

// Anything whose first virtual operation writes or reads itself through a
// stream.
class ISerializable {
public:
    virtual void Serialize(CSerialize& stream) = 0;
    virtual ~ISerializable() = default;
};

class CSerialize {
public:
    CSerialize() = default;
    CSerialize(const CSerialize&) = default;
    CSerialize& operator=(const CSerialize&) = default;

    // Frees the data; position 0; storing.
    virtual void Clear();
    virtual bool IsStoring() const;
    virtual bool& GetStoringFlag();
    // Switches direction and rewinds; switching to storing also empties the
    // data, switching to loading keeps it so it can be read back at once.
    virtual void SetStoring(bool storing);
    // Switches direction only: data and position stay as they are.
    virtual void SetMode(bool storing);
    virtual std::vector<std::uint8_t>& GetBuffer();

    virtual CSerialize& Serialize(CSerialize& other);
    virtual CSerialize& Serialize(std::vector<std::int32_t>& values);
    virtual CSerialize& Serialize(std::vector<std::uint16_t>& values);
    virtual CSerialize& Serialize(std::vector<std::string>& values);
    virtual CSerialize& Serialize(std::vector<char>& values);
    virtual CSerialize& Serialize(std::vector<std::uint8_t>& values);
    virtual CSerialize& Serialize(std::vector<std::uint32_t>& values);
    virtual CSerialize& Serialize(std::int32_t& value);
    virtual CSerialize& Serialize(std::uint16_t& value);
    virtual CSerialize& Serialize(std::string& value);
    virtual CSerialize& Serialize(char& value);
    virtual CSerialize& Serialize(std::uint8_t& value);
    // Also the form of every vector's element count.
    virtual CSerialize& Serialize(std::uint32_t& value);
    virtual CSerialize& Serialize(ISerializable& object);

    // Copies the other stream's data, direction, position and failure flag.
    virtual void Assign(const CSerialize& other);

    // Writes the data as the whole file; the codes of CFile::WriteVector.
    virtual int Save(const std::string& name);
    // Replaces the data by the bytes of the file as CFile::Read finds it
    // (archives, search folders, "BPK1" data) and clears the failure flag;
    // the direction and the position stay. 0 loaded, else the codes of
    // CFile::Read, and the data is left as it was.
    virtual int Load(const std::string& name);

    virtual std::uint32_t& GetPosition();

    virtual ~CSerialize() = default;

    // True once a load ran past the end of the data. Clear and SetStoring
    // reset it; Assign copies it.
    bool IsFailed() const { return failed_; }

private:
    std::size_t Remaining() const;
    // Copies width bytes at the position into out (zeros past the end).
    void Take(std::uint8_t* out, std::size_t width);
    template <class T>
    CSerialize& Value(T& value);
    // Loads or stores a vector's count; while loading, limits it to what the
    // remaining bytes can hold at minBytes per element.
    std::uint32_t Count(std::size_t current, std::size_t minBytes);
    template <class T>
    CSerialize& Values(std::vector<T>& values, std::size_t minBytes);

    std::vector<std::uint8_t> data_;
    bool storing_ = true;
    std::uint32_t position_ = 0;
    bool failed_ = false;
};
