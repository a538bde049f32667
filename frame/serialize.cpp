/*
 * Turns values into a byte buffer and back through one set of calls: the storing flag decides
 * whether a call appends to the buffer or reads at the position. The buffer carries no type marks,
 * so reads must follow the order and types of the stores. Integers go through Value, vectors
 * through Count and then item by item. A read that runs short sets the failure flag and yields
 * zeros or empty strings instead of stopping.
 */
#include "frame/serialize.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "frame/file.h"

// Swapping with an empty temporary gives the buffer's memory back, where clear() would keep its
// capacity.
void CSerialize::Clear() {
    std::vector<std::uint8_t>().swap(data_);
    position_ = 0;
    storing_ = true;
    failed_ = false;
}

bool CSerialize::IsStoring() const { return storing_; }

bool& CSerialize::GetStoringFlag() { return storing_; }

// Starts a new pass. Turning to reading keeps the bytes, so what was just stored can be read from
// its start; turning to storing drops them, since stores append at the end whatever the position
// is.
void CSerialize::SetStoring(bool storing) {
    storing_ = storing;
    position_ = 0;
    failed_ = false;
    if (storing) data_.clear();
}

// Changes the direction alone; bytes, position and failure flag stay.
void CSerialize::SetMode(bool storing) { storing_ = storing; }

std::vector<std::uint8_t>& CSerialize::GetBuffer() { return data_; }

// The position can lie past the end, as GetPosition lets callers set it and a nested stream's is
// read from data; a plain subtraction would then wrap to a huge number.
std::size_t CSerialize::Remaining() const { return position_ < data_.size() ? data_.size() - position_ : 0; }

void CSerialize::Take(std::uint8_t* out, std::size_t width) {
    if (Remaining() < width) {
        std::memset(out, 0, width);
        failed_ = true;
        // Skips the leftover bytes, so later reads fail too; max keeps a position already past the
        // end from moving back.
        position_ = static_cast<std::uint32_t>(std::max<std::size_t>(position_, data_.size()));
        return;
    }
    std::memcpy(out, data_.data() + position_, width);
    position_ += static_cast<std::uint32_t>(width);
}

template <class T>
CSerialize& CSerialize::Value(T& value) {
    static_assert(std::is_integral_v<T>);
    using U = std::make_unsigned_t<T>;
    constexpr std::size_t width = sizeof(T);
    std::uint8_t bytes[width];
    if (storing_) {
        U bits = static_cast<U>(value);
        // Low byte first on any machine: a 16-bit 0x1234 is stored as 34 12.
        for (std::size_t i = 0; i < width; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
        data_.insert(data_.end(), bytes, bytes + width);
        return *this;
    }
    Take(bytes, width);
    U bits = 0;
    for (std::size_t i = 0; i < width; ++i) bits = static_cast<U>(bits | (U(bytes[i]) << (8 * i)));
    value = static_cast<T>(bits);
    return *this;
}

std::uint32_t CSerialize::Count(std::size_t current, std::size_t minBytes) {
    std::uint32_t count = static_cast<std::uint32_t>(current);
    Value(count);
    // Bounds a count read from data before Values allocates for it: a count of 1000 with 10 bytes
    // left and 4 per item becomes 2, and the failure flag is set.
    if (!storing_ && count > Remaining() / minBytes) {
        failed_ = true;
        count = static_cast<std::uint32_t>(Remaining() / minBytes);
    }
    return count;
}

template <class T>
CSerialize& CSerialize::Values(std::vector<T>& values, std::size_t minBytes) {
    std::uint32_t count = Count(values.size(), minBytes);
    if (!storing_) values.assign(count, T());
    for (T& value : values) {
        if constexpr (std::is_same_v<T, std::string>)
            Serialize(value);
        else
            Value(value);
    }
    return *this;
}

CSerialize& CSerialize::Serialize(CSerialize& other) {
    if (storing_) {
        // Storing a stream into itself must not read the data it appends to.
        std::vector<std::uint8_t> bytes = other.data_;
        std::uint8_t storing = other.storing_ ? 1 : 0;
        std::uint32_t position = other.position_;
        Values(bytes, 1);
        Value(storing);
        Value(position);
        return *this;
    }
    // Read into locals first, because other may be this very stream and must keep its bytes until
    // all three reads are done.
    std::vector<std::uint8_t> bytes;
    std::uint8_t storing = 0;
    std::uint32_t position = 0;
    Values(bytes, 1);
    Value(storing);
    Value(position);
    other.data_ = std::move(bytes);
    other.storing_ = storing != 0;
    other.position_ = position;
    other.failed_ = false;
    return *this;
}

CSerialize& CSerialize::Serialize(std::vector<std::int32_t>& values) { return Values(values, 4); }
CSerialize& CSerialize::Serialize(std::vector<std::uint16_t>& values) { return Values(values, 2); }
// An empty string still takes its ending 0, so 1 byte is the least an item needs.
CSerialize& CSerialize::Serialize(std::vector<std::string>& values) { return Values(values, 1); }
CSerialize& CSerialize::Serialize(std::vector<char>& values) { return Values(values, 1); }
CSerialize& CSerialize::Serialize(std::vector<std::uint8_t>& values) { return Values(values, 1); }
CSerialize& CSerialize::Serialize(std::vector<std::uint32_t>& values) { return Values(values, 4); }
CSerialize& CSerialize::Serialize(std::int32_t& value) { return Value(value); }
CSerialize& CSerialize::Serialize(std::uint16_t& value) { return Value(value); }
CSerialize& CSerialize::Serialize(char& value) { return Value(value); }
CSerialize& CSerialize::Serialize(std::uint8_t& value) { return Value(value); }
CSerialize& CSerialize::Serialize(std::uint32_t& value) { return Value(value); }

CSerialize& CSerialize::Serialize(std::string& value) {
    if (storing_) {
        // The 0 byte ends the item: a string holding one keeps its bytes up to it.
        data_.insert(data_.end(), value.begin(), std::find(value.begin(), value.end(), '\0'));
        data_.push_back(0);
        return *this;
    }
    const std::uint8_t* begin = Remaining() ? data_.data() + position_ : nullptr;
    const void* end = begin ? std::memchr(begin, 0, Remaining()) : nullptr;
    if (!end) {
        value.clear();
        failed_ = true;
        position_ = static_cast<std::uint32_t>(std::max<std::size_t>(position_, data_.size()));
        return *this;
    }
    const std::size_t length = static_cast<const std::uint8_t*>(end) - begin;
    value.assign(reinterpret_cast<const char*>(begin), length);
    // The extra 1 steps over the ending 0: "ab" moves the position by 3.
    position_ += static_cast<std::uint32_t>(length + 1);
    return *this;
}

CSerialize& CSerialize::Serialize(ISerializable& object) {
    object.Serialize(*this);
    return *this;
}

void CSerialize::Assign(const CSerialize& other) {
    if (this == &other) return;
    data_ = other.data_;
    storing_ = other.storing_;
    position_ = other.position_;
    failed_ = other.failed_;
}

int CSerialize::Save(const std::string& name) {
    CFile file;
    return file.WriteVector(name, data_);
}

int CSerialize::Load(const std::string& name) {
    CFile file;
    // A failed read leaves the stream's own bytes untouched. Success keeps the direction and
    // position, so SetStoring(false) is what starts reading at the first byte.
    std::vector<std::uint8_t> bytes;
    const int result = file.ReadVector(name, bytes);
    if (result != 0) return result;
    data_ = std::move(bytes);
    failed_ = false;
    return 0;
}

std::uint32_t& CSerialize::GetPosition() { return position_; }
