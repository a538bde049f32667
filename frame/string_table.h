#pragma once
// CStringTable: string keys to string values, kept in byte order of the keys,
// with numbers stored as decimal text. Its text file holds one "#key value"
// line per entry (lines ending in CR LF; "//" lines are comments); its stream
// form is the entry count as a 4-byte value, then each key and value as
// strings in key order.

#include <cstdint>
#include <map>
#include <string>

#include "frame/serialize.h"

class IStringTable {
public:
    virtual int SetNum(const std::string& key, std::int64_t value) = 0;
    virtual int SetString(const std::string& key, const std::string& value) = 0;
    virtual int SetNum(const std::string& key, int value) = 0;
    virtual int SetString(const std::string& key, const char* value) = 0;
    // 0 a number; 1 the value is no number; -1 no such key (value 0).
    virtual int GetNum(const std::string& key, std::int64_t& value) = 0;
    // 0; -1 no such key (value emptied).
    virtual int GetString(const std::string& key, std::string& value) = 0;
    // The value, or fallback when the key is missing or its value empty.
    virtual std::string GetString(const std::string& key, const std::string& fallback) = 0;
    // The number (low 32 bits), or fallback when there is none.
    virtual int GetNum(const std::string& key, int fallback) = 0;
    // The same with 64 bits. (The fallback is taken by const reference so that
    // a plain 64-bit variable selects the status form above.)
    virtual std::int64_t GetNum(const std::string& key, const std::int64_t& fallback) = 0;
    virtual bool Remove(const std::string& key) = 0;
    virtual void Clear() = 0;
    // The codes of CFile::Read; 0 loaded (the table then holds the file's
    // entries only). On an error the table is left as it was.
    virtual int Load(const std::string& name) = 0;
    // 0 written; 1 the file cannot be opened; 2 a write failed; 3 closing
    // the file failed.
    virtual int Save(const std::string& name) = 0;
    // Replaces every key found in text by its value, entry by entry in key
    // order.
    virtual void ReplaceKeys(std::string& text, bool caseSensitive) = 0;
    virtual std::map<std::string, std::string>& GetMap() = 0;
    virtual ~IStringTable() = default;
};

class CStringTable : public IStringTable, public ISerializable {
public:
    int SetNum(const std::string& key, std::int64_t value) override;
    int SetString(const std::string& key, const std::string& value) override;
    int SetNum(const std::string& key, int value) override;
    int SetString(const std::string& key, const char* value) override;
    int GetNum(const std::string& key, std::int64_t& value) override;
    int GetString(const std::string& key, std::string& value) override;
    std::string GetString(const std::string& key, const std::string& fallback) override;
    int GetNum(const std::string& key, int fallback) override;
    std::int64_t GetNum(const std::string& key, const std::int64_t& fallback) override;
    bool Remove(const std::string& key) override;
    void Clear() override;
    int Load(const std::string& name) override;
    int Save(const std::string& name) override;
    void ReplaceKeys(std::string& text, bool caseSensitive) override;
    std::map<std::string, std::string>& GetMap() override;

    // Stores the entries, or loads them in place of the present ones. A
    // stream that fails while loading leaves the table as it was.
    void Serialize(CSerialize& stream) override;

private:
    // One line of the text form ("#key value"); other lines set nothing.
    void ParseLine(const std::string& line);

    std::map<std::string, std::string> map_;
};
