// exml_encipher <private-key.pem> <config.xml> <out.exml>
//   enciphers a product configuration with a maker's private key.
// exml_encipher --fresh-key [--keep-key <private-key.pem>] <config.xml> <out.exml> [<config.xml>
// <out.exml>]...
//               <out-record.cpp>
//   makes a new key pair in memory, enciphers each configuration with it and writes the public
//   key record as C++ source; the private key is written only where --keep-key names (owner-only),
//   for enciphering further configurations for the same program.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "scripts/tools/ExmlCipher.h"

namespace {

bool ReadText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteBytes(const std::string& path, const void* data, size_t size) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size))) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

// The private key, readable by its owner alone from the moment it exists.
bool WriteSecret(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    const bool written = fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                         write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (close(fd) != 0 || !written) return false;
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

int Fail(const char* message) {
    std::fprintf(stderr, "exml_encipher: %s\n", message);
    return 1;
}

int Encipher(EVP_PKEY* key, const std::string& xmlPath, const std::string& outPath) {
    std::string xml;
    if (!ReadText(xmlPath, xml) || xml.empty()) return Fail("cannot read the XML file");
    const auto blocks = EncipherConfig(key, xml);
    if (blocks.empty()) return Fail("enciphering failed (the key must be a 1024-bit RSA key)");
    if (!WriteBytes(outPath, blocks.data(), blocks.size())) return Fail("cannot write the output file");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // One key serves every product configuration of a build, as one program reads them all.
    const bool keep =
        argc >= 4 && std::string(argv[1]) == "--fresh-key" && std::string(argv[2]) == "--keep-key";
    const int first = keep ? 4 : 2;
    if (argc >= first + 3 && (argc - first) % 2 == 1 && std::string(argv[1]) == "--fresh-key") {
        PrivateKey key = GenerateConfigKey();
        if (!key) return Fail("cannot generate a key pair");
        if (keep && !WriteSecret(argv[3], PrivateKeyPem(key.get())))
            return Fail("cannot write the private key");
        const std::string source = PublicKeyRecordSource(MakePublicKeyRecord(key.get()));
        for (int i = first; i + 1 < argc - 1; i += 2)
            if (const int rc = Encipher(key.get(), argv[i], argv[i + 1])) return rc;
        if (!WriteBytes(argv[argc - 1], source.data(), source.size()))
            return Fail("cannot write the key record");
        return 0;
    }
    if (argc != 4) {
        std::fprintf(
            stderr,
            "usage: exml_encipher <private-key.pem> <config.xml> <out.exml>\n"
            "       exml_encipher --fresh-key [--keep-key <private-key.pem>] <config.xml> <out.exml> "
            "[<config.xml> <out.exml>]... <out-record.cpp>\n");
        return 2;
    }
    PrivateKey key = ReadPrivateKeyPem(argv[1]);
    if (!key || EVP_PKEY_get_bits(key.get()) != 1024)
        return Fail("the private key must be a 1024-bit RSA key");
    return Encipher(key.get(), argv[2], argv[3]);
}
