// BlobCursor.h - bounded little-endian reads over stored layer-set and clipboard records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Little-endian reads that never pass `end`: a read that does not fit fails and moves nothing.
struct BlobCursor {
    const uint8_t* p;
    const uint8_t* end;

    size_t Remaining() const { return size_t(end - p); }

    template <typename T>
    bool Get(T& value) {
        if (Remaining() < sizeof(T)) return false;
        std::memcpy(&value, p, sizeof(T));
        p += sizeof(T);
        return true;
    }
    bool Skip(size_t n) {
        if (Remaining() < n) return false;
        p += n;
        return true;
    }
    bool Text(std::string& out, size_t n) {
        if (Remaining() < n) return false;
        out.assign(reinterpret_cast<const char*>(p), n);
        p += n;
        return true;
    }
    // `units` UTF-16 units.
    bool Wide(std::u16string& out, size_t units) {
        if (Remaining() / 2 < units) return false;
        out.resize(units);
        for (size_t i = 0; i < units; ++i)
            out[i] = char16_t(p[2 * i] | p[2 * i + 1] << 8);
        p += 2 * units;
        return true;
    }
};

// Writes into a buffer the caller sized beforehand.
struct BlobWriteCursor {
    uint8_t* p;

    template <typename T>
    void Put(T value) {
        std::memcpy(p, &value, sizeof(T));
        p += sizeof(T);
    }
    void Bytes(const void* data, size_t n) {
        if (n) std::memcpy(p, data, n);
        p += n;
    }
};
