// The stored form of a layer set: a 36-byte header (version magic, MD5 of the rest from the size
// field on, total size), the calibration and the layers with their object and group records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "measure/layers/ObjectGroup.h"

class Mobj;

constexpr int kBlobVersion = 22;
constexpr uint32_t kBlobHeaderSize = 36;

// The version (1..22) a magic names, 0 for none.
int BlobVersionOfMagic(const uint8_t* magic);
const uint8_t* BlobMagic(int version);
// MD5 of `bytes`, written to `digest` (16 bytes).
void BlobDigest(std::span<const uint8_t> bytes, uint8_t* digest);

enum class GroupReadResult { Ok, BadMembers, Truncated };

// Reads one group record bounded by `end`. A record whose member positions do not name objects of
// `objects` is still read to its end (BadMembers), so the next record starts where it should.
GroupReadResult ReadGroupRecord(const uint8_t*& cursor, const uint8_t* end, ObjectGroup& group,
                                std::span<Mobj* const> objects, int version);
// Writes one group record in the newest form; `positionOf` gives a member's stored position.
void WriteGroup(uint8_t*& cursor, const ObjectGroup& group,
                const std::function<int32_t(const Mobj*)>& positionOf);
