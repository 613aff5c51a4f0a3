// SHA-256 (FIPS 180-4) of bytes and of files, for the provenance lines of
// the files quol-batch writes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace model {

class Sha256 {
public:
    Sha256();
    void update(const void* data, std::size_t size);
    // The digest in 64 lowercase hexadecimal digits; ends the computation.
    std::string hex();

private:
    void block(const unsigned char* p);

    std::array<std::uint32_t, 8> h_;
    unsigned char buffer_[64] = {};
    std::size_t used_ = 0;
    std::uint64_t length_ = 0;  // bytes so far
};

std::string sha256_hex(const std::string& bytes);
// The digest of a file's contents; false when it cannot be read.
bool file_sha256(const std::string& path, std::string& hex);

}  // namespace model
