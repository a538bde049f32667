#pragma once
// The names of a button's states and of a button row's slots.

#include <cstdint>
#include <type_traits>

// A disabled button shows its fixed picture and ignores clicks; a momentary
// one flashes its third picture for twenty updates after a click, then looks
// normal again; a latching one keeps the third picture from a click until
// somebody deactivates it. The values index the state table in button.cpp.
enum class ButtonState : std::int32_t {
    kDisabled = 0,
    kMomentary = 1,
    kLatching = 2,
};

// A row (CButtonGroup) takes a slot as an index or as a value of an
// enumeration that declares itself a slot type by specialising kIsButtonSlot
// beside its definition; any other enumeration (a mode number, a key) is
// refused by the compiler where a slot is asked for.
template <class T>
inline constexpr bool kIsButtonSlot = false;

template <class T>
concept ButtonSlot = std::is_enum_v<T> && kIsButtonSlot<T>;
