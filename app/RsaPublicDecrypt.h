// Deciphering of data enciphered block by block with an RSA private key (PKCS #1 v1.5 block
// type 1), using the public key record of PublicKeyRecord.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kRsaLengthError = 0x0406;
constexpr int kRsaDataError = 0x0401;
constexpr size_t kRsaBlockSize = 128;

// 0 and the plaintext of all blocks in order; -1 on a null argument, a length that is 0 or
// not a multiple of 128, a record size other than 260, or any failing block (then output is
// left empty).
int RsaPublicDecrypt(const uint8_t* input, size_t length, const uint8_t* keyRecord, size_t keyRecordSize,
                     std::vector<uint8_t>& output);

// One block: 0 with the data appended to output, kRsaLengthError or kRsaDataError.
int RsaPublicBlock(std::vector<uint8_t>& output, const uint8_t* block, size_t blockLength,
                   const uint8_t* keyRecord);
