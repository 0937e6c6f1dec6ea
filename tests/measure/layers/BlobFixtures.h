// BlobFixtures.h - layer-set blobs of every stored version, written field by field for tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <openssl/evp.h>

#include "measure/layers/LayerSetBlob.h"

// Writes layer-set blobs of any stored version field by field, the way the program of that version
// laid them out, so that the reader is checked against the format rather than against its writer.
class BlobBuilder {
  public:
    explicit BlobBuilder(int version) : version_(version) { bytes_.resize(36); }

    template <typename T>
    BlobBuilder& Put(T v) {
        size_t at = bytes_.size();
        bytes_.resize(at + sizeof v);
        std::memcpy(bytes_.data() + at, &v, sizeof v);
        return *this;
    }
    BlobBuilder& Raw(const std::string& s) {
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }
    BlobBuilder& Wide(const std::u16string& s, size_t units) {
        for (size_t i = 0; i < units; ++i)
            Put<uint16_t>(i < s.size() ? s[i] : 0);
        return *this;
    }

    // Layer count, current index, unit, then the resolution (5 on) and the magnification name (22).
    BlobBuilder& Head(int32_t layers, int32_t current, int32_t unit, double resolution,
                      const std::u16string& magn) {
        Put(layers).Put(current).Put(unit);
        if (version_ >= 5) Put(resolution);
        if (version_ >= 22) {
            Put<uint8_t>(uint8_t(magn.size() + 1));
            Wide(magn, magn.size() + 1);
        }
        return *this;
    }

    BlobBuilder& Layer(int32_t objects, int32_t visible, const std::string& name) {
        Put(objects).Put(visible);
        if (version_ <= 2) {
            std::string field = name;
            field.resize(64, '\0');
            Raw(field);
            if (version_ == 1) Raw(std::string(212, '\x5A'));
        } else {
            Wide(std::u16string(name.begin(), name.end()), 64);
        }
        return *this;
    }

    // A rectangle record (class code 3) with the base part of this version.
    BlobBuilder& Box(int32_t l, int32_t t, int32_t r, int32_t b, const std::u16string& name = u"") {
        BlobBuilder rec(version_);
        rec.bytes_.clear();
        rec.Put<uint32_t>(0).Put<uint32_t>(3).Put(l).Put(t).Put(r).Put(b);
        rec.Put<uint32_t>(1).Put<uint32_t>(0).Put<int32_t>(2).Put<int32_t>(2).Put<uint32_t>(0xFF);
        rec.Put<uint32_t>(0).Put<uint32_t>(0).Put<uint32_t>(0).Put<uint32_t>(0);
        if (version_ >= 4) {
            rec.Put<uint8_t>(11).Put<int32_t>(0).Put<int32_t>(0).Wide(name, 64);
            if (version_ >= 11) rec.Put<uint8_t>(0);
            if (version_ >= 15) rec.Put<uint64_t>(1u << 11);
        }
        if (version_ >= 20) rec.Put<uint8_t>(0);
        if (version_ >= 21) rec.Put<uint32_t>(0x00FF00);
        uint32_t size = uint32_t(rec.bytes_.size());
        std::memcpy(rec.bytes_.data(), &size, 4);
        bytes_.insert(bytes_.end(), rec.bytes_.begin(), rec.bytes_.end());
        return *this;
    }

    BlobBuilder& Group(const std::vector<int32_t>& members, const std::u16string& label) {
        Put(int32_t(members.size()));
        for (int32_t m : members)
            Put(m);
        Put<uint8_t>(0);
        if (version_ >= 10) {
            Put<uint8_t>(uint8_t(label.size()));
            Wide(label, label.size());
        }
        if (version_ >= 20)
            Put<uint8_t>(1).Put<int32_t>(4).Put<int32_t>(-3).Put<uint8_t>(1).Put<uint8_t>(4).Raw("name");
        if (version_ >= 21) Put<uint32_t>(0x123456);
        return *this;
    }

    // Header with magic, size and digest.
    std::vector<uint8_t> Finish(size_t extra = 0) {
        std::vector<uint8_t> out = bytes_;
        out.resize(out.size() + extra, 0xEE);
        std::memcpy(out.data(), BlobMagic(version_), 16);
        uint32_t size = uint32_t(out.size());
        std::memcpy(out.data() + 32, &size, 4);
        Seal(out);
        return out;
    }

    static void Seal(std::vector<uint8_t>& blob) {
        uint32_t size = 0;
        std::memcpy(&size, blob.data() + 32, 4);
        unsigned int length = 16;
        EVP_Digest(blob.data() + 32, size - 32, blob.data() + 16, &length, EVP_md5(), nullptr);
    }

  private:
    int version_;
    std::vector<uint8_t> bytes_;
};
