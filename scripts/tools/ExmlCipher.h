// Enciphering of product configuration files: the XML text in pieces of at most 117 bytes,
// each padded as PKCS #1 v1.5 block type 1 and raised to the private exponent, giving
// 128-byte blocks that the program's public key deciphers.
#pragma once

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct EvpPkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using PrivateKey = std::unique_ptr<EVP_PKEY, EvpPkeyFree>;

PrivateKey GenerateConfigKey();  // a fresh 1024-bit RSA key with exponent 65537
PrivateKey ReadPrivateKeyPem(const std::string& path);
std::string PrivateKeyPem(EVP_PKEY* key);

// The 260-byte public key record; all zero when the key is not a 1024-bit RSA key.
std::array<uint8_t, 260> MakePublicKeyRecord(EVP_PKEY* key);

// Empty on failure.
std::vector<uint8_t> EncipherConfig(EVP_PKEY* key, const std::string& xml);
// Enciphers one piece into one block exactly as given, for files that test damaged blocks.
std::vector<uint8_t> EncipherRawBlock(EVP_PKEY* key, const std::vector<uint8_t>& paddedBlock);

// C++ source defining kBuiltInPublicKey with the record's bytes.
std::string PublicKeyRecordSource(const std::array<uint8_t, 260>& record);
