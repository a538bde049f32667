#pragma once
// Scene messages carry object references as 32-bit values. Pointers are wider
// here, so an object that travels in a message is registered in this table
// and the message carries its key. Key 0 is no object. The table belongs to
// the application thread, like every scene and message.

#include <cstdint>

class CObjectRefs {
public:
    // A fresh key for p (p must stay alive until Remove).
    static std::int32_t Add(void* p);
    // The object of a key, or null for 0 and any key not (or no longer) registered.
    static void* Find(std::int32_t key);
    static void Remove(std::int32_t key);

    template <class T>
    static T* FindAs(std::int32_t key) {
        return static_cast<T*>(Find(key));
    }
};
