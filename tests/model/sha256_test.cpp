/*
 * Checks the SHA-256 code three ways: the one-shot hex digest, the incremental Sha256 object fed
 * the same messages in small pieces, and the file digest, which must match for a written file and
 * report failure once the file is gone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "model/sha256.h"

namespace {

// The test vectors of FIPS 180-4 (the one-block, two-block and long messages).
TEST(Sha256, StandardVectors) {
    struct Case {
        std::string message;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model::sha256_hex(c.message), c.digest) << c.message.size() << " bytes";
        // The same in pieces of 7 bytes, across the block boundaries.
        model::Sha256 pieces;
        // The min keeps the last piece to what is left: "abc" becomes a single piece of 3 bytes.
        // The empty message makes no update call at all, so hex() must give the empty digest
        // unfed.
        for (std::size_t at = 0; at < c.message.size(); at += 7)
            pieces.update(c.message.data() + at, std::min<std::size_t>(7, c.message.size() - at));
        EXPECT_EQ(pieces.hex(), c.digest);
    }
}

TEST(Sha256, Files) {
    const std::string path = ::testing::TempDir() + "quol_sha256_abc";
    // The temporary stream is closed at the end of this statement, so the file holds its three
    // bytes before it is hashed.
    std::ofstream(path, std::ios::binary) << "abc";
    std::string hex;
    ASSERT_TRUE(model::file_sha256(path, hex));
    EXPECT_EQ(hex, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    std::remove(path.c_str());
    // The file was removed just before, so file_sha256 must return false.
    EXPECT_FALSE(model::file_sha256(path, hex));
}

}  // namespace
