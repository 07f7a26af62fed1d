// Length-prefixed byte strings of fixed capacity, the string type of the whole
// editor. Text is 8-bit (code page 437); nothing here converts characters.
// Positions taken by the members are 1-based, as columns are in a text line.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

template <std::size_t Capacity>
struct ShortString {
    static_assert(Capacity >= 1 && Capacity <= 255, "a length byte holds at most 255");

    std::uint8_t length = 0;
    std::array<char, Capacity> chars;

    constexpr ShortString() : chars{} {}
    // Texts longer than the capacity are cut on the right. Bytes past the length
    // are left as they are: they mean nothing, and zeroing them would cost more
    // than the copy on every line read.
    constexpr ShortString(std::string_view text) { Assign(text); }
    template <std::size_t Other>
    constexpr ShortString(const ShortString<Other>& other) { Assign(other.View()); }

    constexpr void Assign(std::string_view text)
    {
        length = static_cast<std::uint8_t>(std::min(text.size(), Capacity));
        std::copy_n(text.data(), length, chars.data());
    }

    constexpr std::string_view View() const { return {chars.data(), length}; }
    constexpr operator std::string_view() const { return View(); }
    constexpr int Length() const { return length; }
    constexpr bool Empty() const { return length == 0; }
    constexpr bool Full() const { return length == Capacity; }

    // The byte at 1-based position pos; the caller keeps pos within 1..length.
    constexpr unsigned char At(int pos) const { return static_cast<unsigned char>(chars[pos - 1]); }

    // Appends one byte; returns false (and changes nothing) when full.
    constexpr bool Append(char c)
    {
        if (length == Capacity) return false;
        chars[length++] = c;
        return true;
    }
    // Appends as much of text as fits.
    constexpr void Append(std::string_view text)
    {
        std::size_t room = Capacity - length;
        std::size_t n = std::min(room, text.size());
        std::copy_n(text.data(), n, chars.data() + length);
        length = static_cast<std::uint8_t>(length + n);
    }
    // Inserts text before 1-based position pos (length + 1 appends); the
    // result is cut to the capacity.
    void Insert(int pos, std::string_view text)
    {
        std::size_t head = static_cast<std::size_t>(std::clamp(pos - 1, 0, int(length)));
        std::size_t inserted = std::min(text.size(), Capacity - head);
        std::size_t tail = std::min<std::size_t>(length - head, Capacity - head - inserted);
        char* p = chars.data();
        std::memmove(p + head + inserted, p + head, tail);
        std::memcpy(p + head, text.data(), inserted);
        length = static_cast<std::uint8_t>(head + inserted + tail);
    }
    // Removes count bytes from 1-based position pos; parts beyond the end are ignored.
    void Delete(int pos, int count)
    {
        if (pos < 1 || pos > length || count <= 0) return;
        std::size_t from = static_cast<std::size_t>(pos - 1);
        std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), length - from);
        char* p = chars.data();
        std::memmove(p + from, p + from + n, length - from - n);
        length = static_cast<std::uint8_t>(length - n);
    }

    friend constexpr bool operator==(const ShortString& a, std::string_view b) { return a.View() == b; }
};

using String255 = ShortString<255>;
using String64 = ShortString<64>;
