// RsaPublicDecrypt.cpp - block-by-block RSA public-key deciphering through the crypto library.
#include "app/RsaPublicDecrypt.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <cstring>
#include <memory>

#include "app/PublicKeyRecord.h"

namespace {

constexpr size_t kNumberSize = 128;

struct BnFree {
    void operator()(BIGNUM* bn) const { BN_free(bn); }
};
struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
struct ParamBldFree {
    void operator()(OSSL_PARAM_BLD* bld) const { OSSL_PARAM_BLD_free(bld); }
};
struct ParamFree {
    void operator()(OSSL_PARAM* p) const { OSSL_PARAM_free(p); }
};

uint32_t RecordBits(const uint8_t* record) {
    uint32_t bits;
    std::memcpy(&bits, record, sizeof bits);
    return bits;
}

std::unique_ptr<EVP_PKEY, PkeyFree> MakePublicKey(const uint8_t* record) {
    std::unique_ptr<BIGNUM, BnFree> n(BN_bin2bn(record + 4, kNumberSize, nullptr));
    std::unique_ptr<BIGNUM, BnFree> e(BN_bin2bn(record + 4 + kNumberSize, kNumberSize, nullptr));
    std::unique_ptr<OSSL_PARAM_BLD, ParamBldFree> bld(OSSL_PARAM_BLD_new());
    if (!n || !e || !bld || BN_is_zero(n.get())) return nullptr;
    if (!OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) ||
        !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, e.get()))
        return nullptr;
    std::unique_ptr<OSSL_PARAM, ParamFree> params(OSSL_PARAM_BLD_to_param(bld.get()));
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* key = nullptr;
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0 ||
        EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0)
        return nullptr;
    return std::unique_ptr<EVP_PKEY, PkeyFree>(key);
}

// c^e mod n written into exactly k bytes; false when the number does not fit the key.
bool PublicOperation(const uint8_t* record, const uint8_t* block, size_t blockLength, size_t k,
                     uint8_t* result) {
    auto key = MakePublicKey(record);
    if (!key) return false;
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new(key.get(), nullptr));
    if (!ctx || EVP_PKEY_verify_recover_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_NO_PADDING) <= 0)
        return false;
    // A block shorter than the modulus is the same number with leading zero bytes.
    std::vector<uint8_t> padded(k, 0);
    std::memcpy(padded.data() + (k - blockLength), block, blockLength);
    size_t resultLength = k;
    const bool ok = EVP_PKEY_verify_recover(ctx.get(), result, &resultLength, padded.data(), k) > 0;
    return ok && resultLength == k;
}

// Strips PKCS #1 v1.5 block type 1: 00 01 FF..FF 00 data, with at least eight FF bytes.
int StripBlockType1(const uint8_t* em, size_t k, std::vector<uint8_t>& output) {
    if (em[0] != 0x00 || em[1] != 0x01) return kRsaDataError;
    size_t i = 2;
    while (i < k - 1 && em[i] == 0xFF)
        ++i;
    if (em[i] != 0x00) return kRsaDataError;
    ++i;
    const size_t dataLength = k - i;
    if (dataLength > k - 11) return kRsaDataError;
    output.insert(output.end(), em + i, em + k);
    return 0;
}

}  // namespace

int RsaPublicBlock(std::vector<uint8_t>& output, const uint8_t* block, size_t blockLength,
                   const uint8_t* keyRecord) {
    const size_t k = (RecordBits(keyRecord) + 7) / 8;
    if (k < 11 || k > kNumberSize || blockLength > k) return kRsaLengthError;
    uint8_t em[kNumberSize];
    if (!PublicOperation(keyRecord, block, blockLength, k, em)) {
        OPENSSL_cleanse(em, sizeof em);
        return kRsaLengthError;
    }
    const int result = StripBlockType1(em, k, output);
    OPENSSL_cleanse(em, sizeof em);
    return result;
}

int RsaPublicDecrypt(const uint8_t* input, size_t length, const uint8_t* keyRecord, size_t keyRecordSize,
                     std::vector<uint8_t>& output) {
    output.clear();
    if (!input || !keyRecord || length == 0 || length % kRsaBlockSize != 0) return -1;
    if (keyRecordSize != kPublicKeyRecordSize) return -1;
    std::vector<uint8_t> plain;
    plain.reserve(length);
    for (size_t offset = 0; offset < length; offset += kRsaBlockSize) {
        if (RsaPublicBlock(plain, input + offset, kRsaBlockSize, keyRecord) != 0) {
            OPENSSL_cleanse(plain.data(), plain.size());
            return -1;
        }
    }
    output = std::move(plain);
    return 0;
}
