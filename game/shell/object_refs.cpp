/*
 * Keeps a process-wide table from 32-bit keys to untyped pointers, which it does not own.
 */
#include "game/shell/object_refs.h"

#include <unordered_map>

namespace {

struct Table {
    std::unordered_map<std::int32_t, void*> objects;
    std::int32_t next = 1;
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

std::int32_t CObjectRefs::Add(void* p) {
    Table& t = TheTable();
    std::int32_t key = t.next;
    // Keys are never reused while registered; skip 0 and live keys on wrap.
    while (key == 0 || t.objects.count(key)) ++key;
    // The search goes on from the last key, not from the lowest free one: after Add gives 1 and 2,
    // Remove(1) still leaves 3 next.
    t.next = key + 1;
    t.objects[key] = p;
    return key;
}

void* CObjectRefs::Find(std::int32_t key) {
    const Table& t = TheTable();
    auto it = t.objects.find(key);
    return it == t.objects.end() ? nullptr : it->second;
}

void CObjectRefs::Remove(std::int32_t key) { TheTable().objects.erase(key); }
