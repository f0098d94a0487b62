#pragma once
// Numbers for names that ignore ASCII case: the same number for "Rotor" and "rotor". A flat
// table with open addressing over one buffer of the lower-case names, so that filling it costs
// no allocation per name, for the passes that look up every row's caption.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/Text.h"
#include "platform/Ttunit.h"

namespace kt {

class NameNumbers {
  public:
    explicit NameNumbers(std::size_t expected = 0) { Reset(expected); }

    // Forgets every name; room for about `expected` names without growing.
    void Reset(std::size_t expected) {
        names_.clear();
        names_.reserve(expected);
        text_.clear();
        slots_.assign(std::bit_ceil(2 * expected + 2), -1);
    }

    // The number of the name, a new one (the next free) when it has none yet.
    int Number(std::string_view name) {
        if (2 * (names_.size() + 1) > slots_.size()) {
            Grow();
        }
        const std::size_t mask = slots_.size() - 1;
        const std::size_t hash = Hash(name);
        std::size_t s = hash & mask;
        for (; slots_[s] >= 0; s = (s + 1) & mask) {
            if (Holds(slots_[s], hash, name)) {
                return slots_[s];
            }
        }
        slots_[s] = static_cast<int>(names_.size());
        const std::size_t start = text_.size();
        names_.push_back({start, name.size(), hash});
        text_.resize(start + name.size());
        // Lower case eight bytes at a time, the rest byte by byte.
        std::size_t i = 0;
        for (; i + 8 <= name.size(); i += 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, name.data() + i, 8);
            w = LowerAsciiEight(w);
            std::memcpy(text_.data() + start + i, &w, 8);
        }
        for (; i < name.size(); ++i) {
            const char c = name[i];
            text_[start + i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        return slots_[s];
    }

    // The number of the name; -1 when it has none.
    int Find(std::string_view name) const {
        const std::size_t mask = slots_.size() - 1;
        const std::size_t hash = Hash(name);
        for (std::size_t s = hash & mask; slots_[s] >= 0; s = (s + 1) & mask) {
            if (Holds(slots_[s], hash, name)) {
                return slots_[s];
            }
        }
        return -1;
    }

    bool Has(std::string_view name) const { return Find(name) >= 0; }

    // The name of a number, in lower case; valid until the next name is added.
    std::string_view Name(int number) const {
        const Span& span = names_[static_cast<std::size_t>(number)];
        return std::string_view(text_).substr(span.Start, span.Size);
    }

    // How many names have a number (0 to Count() - 1).
    std::size_t Count() const { return names_.size(); }

  private:
    // Whether number n is the name; names of another hash are told apart without comparing.
    bool Holds(int n, std::size_t hash, std::string_view name) const {
        const Span& span = names_[static_cast<std::size_t>(n)];
        return span.Hash == hash && span.Size == name.size() &&
               EqualsIgnoringAsciiCase(std::string_view(text_).substr(span.Start, span.Size), name);
    }

    // A hash that is the same for names that differ only in ASCII case, eight bytes at a time.
    // Setting bit 5 of every byte makes the capitals small (and merges a few other pairs, such
    // as "@" and "`", which the comparison tells apart).
    static std::size_t Hash(std::string_view name) {
        constexpr std::uint64_t kSmall = 0x2020202020202020ull;
        constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;
        const char* p = name.data();
        const std::size_t n = name.size();
        std::uint64_t h = 14695981039346656037ull ^ n;
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, p + i, 8);
            h = (h ^ (w | kSmall)) * kMix;
            h ^= h >> 32;
        }
        if (const std::size_t rest = n - i; rest > 0) {
            h = (h ^ (ShortTextWord(p + i, rest) | kSmall)) * kMix;
            h ^= h >> 32;
        }
        return static_cast<std::size_t>(h ^ (h >> 29));
    }

    void Grow() {
        slots_.assign(2 * slots_.size(), -1);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t n = 0; n < names_.size(); ++n) {
            std::size_t s = names_[n].Hash & mask;
            while (slots_[s] >= 0) {
                s = (s + 1) & mask;
            }
            slots_[s] = static_cast<int>(n);
        }
    }

    struct Span {
        std::size_t Start;
        std::size_t Size;
        std::size_t Hash;
    };
    std::vector<Span> names_;  // where each name stands in text_, and its hash
    Text text_;                // the lower-case names one after the other
    std::vector<int> slots_;   // a name's number, -1 for a free slot; size a power of two
};

// The number of each row's caption among a table of names (-1 for a caption it does not hold),
// carried along beside a table while rows are put in or moved, so that each caption is looked up
// once instead of once in every pass over the rows.
struct CaptionNumbers {
    const NameNumbers* Names = nullptr;
    std::vector<int> OfRow;

    // A row with this caption put in at position at.
    void Insert(std::size_t at, std::string_view caption) {
        OfRow.insert(OfRow.begin() + static_cast<std::ptrdiff_t>(at), Names->Find(caption));
    }

    // The number of row's caption in another table of names, given that table's number of each
    // of Names' numbers (-1 for none); -1 when Names does not hold the caption.
    int NumberIn(std::size_t row, const std::vector<int>& numberOf) const {
        const int name = OfRow[row];
        return name < 0 ? -1 : numberOf[static_cast<std::size_t>(name)];
    }
};

}  // namespace kt
