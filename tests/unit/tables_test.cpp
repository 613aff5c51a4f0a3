/*
 * Checks the compiled element tables: the padded symbol and name strings indexed by Z - 1, symbol
 * lookup, the option vocabularies and two constants, and the form-factor coefficients, both row by
 * row against the .tsv file in data/ and through their sum at zero angle.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/tables.h"

// Symbols are padded to two characters and names to fourteen with trailing spaces, so the expected
// strings carry those spaces too.
TEST(Tables, SymbolsAndNamesHaveFixedWidths) {
    for (int z = 0; z < kElementCount; ++z) {
        EXPECT_EQ(std::strlen(atsym[z]), 2u) << "Z=" << z + 1;
        EXPECT_EQ(std::strlen(element[z]), 14u) << "Z=" << z + 1;
    }
    struct Case { int z; const char* sym; const char* name; };
    const Case cases[] = {{1, "H ", "Hydrogen      "}, {13, "Al", "Aluminum      "},
                          {16, "S ", "Sulfur        "}, {55, "Cs", "Caesium       "},
                          {92, "U ", "Uranium       "}, {98, "Cf", "Californium   "},
                          {104, "Rf", "Rutherfordium "}, {105, "Ha", "Hassium       "},
                          {106, "D ", "Deuterium     "}};
    for (const Case& c : cases) {
        EXPECT_STREQ(atsym[c.z - 1], c.sym);
        EXPECT_STREQ(element[c.z - 1], c.name);
    }
}

// A one-letter symbol such as O is found although the table holds it padded; the lookup is
// case-sensitive, and unknown, lower-case or empty text gives 0.
TEST(Tables, AtomicNumberLooksUpSymbols) {
    EXPECT_EQ(atomic_number("Si"), 14);
    EXPECT_EQ(atomic_number("O"), 8);
    EXPECT_EQ(atomic_number("U"), 92);
    EXPECT_EQ(atomic_number("Cf"), 98);
    EXPECT_EQ(atomic_number("Xx"), 0);
    EXPECT_EQ(atomic_number("si"), 0);
    EXPECT_EQ(atomic_number(""), 0);
}

TEST(Tables, VocabulariesAndConstants) {
    EXPECT_STREQ(geometry[1], "Reflection ");
    EXPECT_STREQ(geometry[3], "Capillary ");
    EXPECT_STREQ(monochr[2], "Synchrotron/linear");
    EXPECT_STREQ(compt[2], "All out");
    EXPECT_STREQ(tdata[0], " 2\u03b8");
    EXPECT_STREQ(tdata[1], " Q");
    // These are the doubles of the floats nearest 4π and π, so exact equality pins the
    // single-precision values.
    EXPECT_EQ(kFourPi, 12.566370964050293);
    EXPECT_EQ(kPiF, 3.1415927410125732);
}

// The compiled table must agree with the authors' published coefficients, kept
// beside the project; the program itself never reads that file.
TEST(Tables, FormFactorsMatchPublishedTable) {
    std::ifstream in(QUOL_SOURCE_DIR "/data/form_factors_wk1995.tsv");
    ASSERT_TRUE(in) << "the published table belongs in data/";
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        // Blank lines, # comments and the header row starting with Z are skipped.
        if (line.empty() || line[0] == '#' || line[0] == 'Z') continue;
        std::istringstream fields(line);
        int z = 0;
        std::string sym;
        fields >> z >> sym;
        ASSERT_GE(z, 1);
        ASSERT_LE(z, kFormFactorElements);
        // Only the first character is compared with the padded table symbol.
        EXPECT_EQ(atsym[z - 1][0], sym[0]);
        for (int k = 0; k < 11; ++k) {
            double v = 0.0;
            fields >> v;
            // rxparameters is indexed coefficient first, then Z - 1.
            EXPECT_DOUBLE_EQ(rxparameters[k][z - 1], v) << "Z=" << z << " coefficient " << k;
        }
        ++rows;
    }
    EXPECT_EQ(rows, kFormFactorElements);
}

TEST(Tables, FormFactorAtZeroIsElectronCount) {
    // f0(0) = a1+..+a5+c is close to Z for a neutral atom.
    for (int z = 1; z <= kFormFactorElements; ++z) {
        double f0 = rxparameters[10][z - 1];
        for (int k = 0; k < 5; ++k) f0 += rxparameters[k][z - 1];
        // The tolerance grows with Z: 0.02 for Z = 1, 0.15 for Z = 14.
        EXPECT_NEAR(f0, z, 0.01 * z + 0.01) << "Z=" << z;
    }
}
