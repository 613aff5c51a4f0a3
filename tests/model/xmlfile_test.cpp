// The XML project file: exact documents written, every result code of
// reading, hostile documents, and the round trip.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "model/xmlfile.h"
#include "analysis/tables.h"

#include "locale_scope.h"
#include "../support/xml_documents.h"

namespace {

// A file name of this process's own: the test runs twice at once (once under
// a decimal-comma locale), and other builds may run beside it.
std::string temp_path(const std::string& name) {
    return testing::TempDir() + std::to_string(getpid()) + "_" + name;
}

// Silicon and oxygen with values that need every form of number.
model::project two_species() {
    model::project p = model::new_project(model::project_id{3}, "Silica");
    model::set_species(p, 2);
    p.spec_prop[0] = {14.0, 8.0};
    model::name_species(p);
    p.spec_prop[1] = {0.25, 0.75};
    p.spec_prop[2] = {0.1, -1.5};
    p.spec_prop[3] = {0.0000004, 2.0};
    p.exp_prop[0] = 0.7107;
    p.exp_prop[1] = 0.25;
    p.exp_prop[3] = 0.0661;
    p.exp_prop[4] = 1.2e-7;
    p.exp_prop[12] = 1;
    p.exp_prop[13] = 2;
    p.exp_prop[14] = 2;
    p.prun = 1;
    p.trun = 0;
    return p;
}

// Expected bytes of xml_document(two_species()). The header comment, the one-space indent per
// level, the names padded with blanks, the symbol "O " with its trailing blank, six-decimal fixed
// numbers and the e-form of the two smallest values are all part of the match. The import cases
// below edit copies of this text.
const char* const kTwoSpecies = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- QuolGTK v2.0 XML file -->
<quol-xml>
 <!-- Chemistry information -->
 <chemistry>
  <species number="2">
   <Z id="0">14</Z>
   <Z id="1">8</Z>
  </species>
  <element symbol="Si">
   <name>Silicon       </name>
   <z>14</z>
   <concentration>0.250000</concentration>
   <fp>0.100000</fp>
   <fpp>4e-07</fpp>
  </element>
  <element symbol="O ">
   <name>Oxygen        </name>
   <z>8</z>
   <concentration>0.750000</concentration>
   <fp>-1.500000</fp>
   <fpp>2.000000</fpp>
  </element>
 </chemistry>
 <!-- Experiment information -->
 <experiment>
  <wavelength>0.710700</wavelength>
  <absorption-sample>0.250000</absorption-sample>
  <absorption-substrate>-10.000000</absorption-substrate>
  <density>0.066100</density>
  <deadtime>1.2e-07</deadtime>
  <geometry>Reflection </geometry>
  <monochromator>Synchrotron/linear</monochromator>
  <compton>All out</compton>
 </experiment>
 <!-- Apply project -->
 <project>TRUE</project>
</quol-xml>
)";


// The same constant is compared under the fr_FR locale in SameBytesUnderDecimalComma, so any
// locale-dependent formatting in the exporter would break one of the two tests.
TEST(XmlExport, TwoSpeciesExactDocument) {
    locale_scope env;
    EXPECT_EQ(model::xml_document(two_species()).value(), kTwoSpecies);
}

TEST(XmlExport, NewProjectExactDocument) {
    // Export with no project creates one: nothing set, nothing applied.
    locale_scope env;
    // kNoProjectXml is shared with NewProjectDocumentReadsAsUnset, which reads it back as zero
    // species, apply false and every experiment entry at -10.
    EXPECT_EQ(model::xml_document(model::new_project(model::project_id{0}, "Project N° 0")).value(), kNoProjectXml);
}

TEST(XmlExport, SameBytesUnderDecimalComma) {
    locale_scope fr("fr_FR.UTF-8");
    // The comparison with kTwoSpecies is only meaningful when the comma locale really is active,
    // so a missing locale is reported as skipped rather than passing unchecked.
    if (!fr.active()) GTEST_SKIP() << "fr_FR.UTF-8 not installed";
    EXPECT_EQ(model::xml_document(two_species()).value(), kTwoSpecies);
}

TEST(XmlExport, ChoicesOutsideTheirTablesAreUnknown) {
    model::project p = two_species();
    // Each choice is out of range in its own way: 4 is past the end of the geometry table, 0.5 is
    // not a whole index and 1e12 is far past any entry. Export still succeeds and writes "Unknown"
    // for each of them.
    p.exp_prop[12] = 4;   // one past "Capillary "
    p.exp_prop[13] = 0.5;
    p.exp_prop[14] = 1e12;
    const std::string doc = model::xml_document(p).value();
    EXPECT_NE(doc.find("<geometry>Unknown</geometry>"), std::string::npos);
    EXPECT_NE(doc.find("<monochromator>Unknown</monochromator>"), std::string::npos);
    EXPECT_NE(doc.find("<compton>Unknown</compton>"), std::string::npos);
}

TEST(XmlExport, WritesTheFileAndRefusesAFolderThatDoesNotExist) {
    const std::string path = temp_path("quol_export.qpf");
    // write_xml returns 1 on success and 0 on failure. The file is read back in binary mode so
    // that line endings are compared byte for byte.
    ASSERT_EQ(model::write_xml(path, two_species()), 1);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kTwoSpecies);
    std::remove(path.c_str());
    // A missing directory gives 0 instead of creating the folders.
    EXPECT_EQ(model::write_xml(testing::TempDir() + "no/such/folder/x.qpf", two_species()), 0);
}

TEST(XmlImport, ReadsEveryValue) {
    locale_scope env;
    model::project p = model::new_project(model::project_id{0}, "P");
    // read_xml fills p in place and returns the result code together with the apply flag, which is
    // true here because the document holds <project>TRUE</project>.
    const model::xml_import r = model::read_xml(kTwoSpecies, p);
    ASSERT_EQ(r.code, model::kXmlOk);
    EXPECT_TRUE(r.apply);
    EXPECT_EQ(p.trun, 1);
    ASSERT_EQ(p.nspec, 2);
    EXPECT_EQ(p.spec_prop[0], (std::vector<double>{14, 8}));
    // Symbols and names are kept exactly as the document gives them, trailing blanks included.
    EXPECT_EQ(p.spec_symbol, (std::vector<std::string>{"Si", "O "}));
    EXPECT_EQ(p.spec_name, (std::vector<std::string>{"Silicon       ", "Oxygen        "}));
    EXPECT_EQ(p.spec_prop[1], (std::vector<double>{0.25, 0.75}));
    EXPECT_EQ(p.spec_prop[2], (std::vector<double>{0.1, -1.5}));
    EXPECT_EQ(p.spec_prop[3], (std::vector<double>{0.0000004, 2.0}));
    // The coefficients come from the element table: c of silicon, a1 of oxygen.
    EXPECT_EQ(p.spec_prop[14][0], rxparameters[10][13]);
    EXPECT_EQ(p.spec_prop[4][1], rxparameters[0][7]);
    // Experiment values in single precision.
    EXPECT_EQ(p.exp_prop[0], static_cast<double>(0.7107f));
    EXPECT_NE(p.exp_prop[0], 0.7107);
    // 0.25 and -10 are exact in float, so they also equal the double literals.
    EXPECT_EQ(p.exp_prop[1], 0.25);
    EXPECT_EQ(p.exp_prop[2], -10.0);
    EXPECT_EQ(p.exp_prop[3], static_cast<double>(0.0661f));
    EXPECT_EQ(p.exp_prop[4], static_cast<double>(1.2e-7f));
    EXPECT_EQ(p.exp_prop[12], 1);
    EXPECT_EQ(p.exp_prop[13], 2);
    EXPECT_EQ(p.exp_prop[14], 2);
}

TEST(XmlImport, DecimalPointUnderDecimalComma) {
    locale_scope fr("fr_FR.UTF-8");
    if (!fr.active()) GTEST_SKIP() << "fr_FR.UTF-8 not installed";
    model::project p = model::new_project(model::project_id{0}, "P");
    ASSERT_EQ(model::read_xml(kTwoSpecies, p).code, model::kXmlOk);
    // A parse that followed the locale would stop at the '.' and give 0, so 0.25 shows that the
    // reader always uses the decimal point.
    EXPECT_EQ(p.spec_prop[1][0], 0.25);
    EXPECT_EQ(p.exp_prop[0], static_cast<double>(0.7107f));
}

TEST(XmlImport, NewProjectDocumentReadsAsUnset) {
    model::project p = model::new_project(model::project_id{0}, "P");
    // Setting geometry to 2 first shows that the reader overwrites an existing value with -10
    // instead of leaving it in place.
    p.exp_prop[12] = 2;
    const model::xml_import r = model::read_xml(kNoProjectXml, p);
    ASSERT_EQ(r.code, model::kXmlOk);
    EXPECT_FALSE(r.apply);
    EXPECT_EQ(p.nspec, 0);
    // All eight experiment entries that the document carries come back as the unset value -10.
    for (int i : {0, 1, 2, 3, 4, 12, 13, 14}) EXPECT_EQ(p.exp_prop[i], -10.0) << i;
}

// Every occurrence of `from` in the two-species document is replaced by
// `to`, then those of `from2` by `to2`.
struct xml_case {
    const char* what;
    const char* from;
    const char* to;
    // The expected value of model::read_xml's code: 0 for success, 1 to 6 for the failures that
    // XmlMessages lists.
    int code;
    // Checked only when code is 0.
    bool apply = false;
    // An optional second replacement, applied to the document after the first one.
    const char* from2 = nullptr;
    const char* to2 = nullptr;
};

void replace_all(std::string& doc, const std::string& from, const std::string& to) {
    std::size_t at = doc.find(from);
    // A from string that does not occur records a fatal failure, so a typo in the table cannot
    // quietly test the unchanged document.
    ASSERT_NE(at, std::string::npos) << from;
    // The search resumes after the inserted text. For "Silicon       " replaced by a longer run of
    // blanks, this stops the loop from matching its own replacement again and again.
    for (; at != std::string::npos; at = doc.find(from, at + to.size())) doc.replace(at, from.size(), to);
}

class XmlImportCases : public testing::TestWithParam<xml_case> {};

TEST_P(XmlImportCases, ResultCode) {
    const xml_case& c = GetParam();
    std::string doc = kTwoSpecies;
    replace_all(doc, c.from, c.to);
    if (c.from2) replace_all(doc, c.from2, c.to2);
    model::project p = model::new_project(model::project_id{0}, "P");
    const model::xml_import r = model::read_xml(doc, p);
    EXPECT_EQ(r.code, c.code);
    // On failure the cases say nothing about apply, so the flag is compared only for successful
    // reads.
    if (c.code == model::kXmlOk) {
        EXPECT_EQ(r.apply, c.apply);
    }
}

// Case names use the index because the "what" strings hold spaces and quotes, which are not
// allowed in test names. The table shows the rules: only upper-case TRUE sets apply, project must
// come after experiment, names may lose or gain trailing blanks but not gain a leading one, and
// NaN, infinity or values past float or double range are refused in every section.
INSTANTIATE_TEST_SUITE_P(
    Table, XmlImportCases,
    testing::Values(
        xml_case{"lower-case true opens the dialog", "TRUE", "true", 0, false},
        xml_case{"blanks around a number", "<z>14</z>", "<z> 14 </z>", 0, true},
        xml_case{"absorption before wavelength", "<wavelength>0.710700</wavelength>",
                 "<absorption-substrate>1</absorption-substrate><wavelength>0.7</wavelength>", 0, true},
        xml_case{"not well formed", "</quol-xml>", "</quol>", 1},
        xml_case{"undeclared entity", "<project>", "<project>&xxe;", 1},
        xml_case{"other root", "quol-xml", "quol", 2},
        xml_case{"no chemistry", "chemistry", "chemistri", 3},
        xml_case{"no experiment", "experiment", "experimen", 3},
        xml_case{"no project", "<project>TRUE</project>", "", 3},
        xml_case{"project before experiment", " <!-- Apply project -->\n <project>TRUE</project>\n", "", 3,
                 false, " <!-- Experiment information -->",
                 " <project>TRUE</project>\n <!-- Experiment information -->"},
        xml_case{"no species", "species", "specie", 4},
        xml_case{"ids 0 and 2", "<Z id=\"1\">", "<Z id=\"2\">", 4},
        xml_case{"Z 99", ">14</Z>", ">99</Z>", 4},
        xml_case{"Z 0", ">14</Z>", ">0</Z>", 4},
        xml_case{"more species than Z", "number=\"2\"", "number=\"3\"", 4},
        xml_case{"huge count", "number=\"2\"", "number=\"2000000000\"", 4},
        xml_case{"eleven species", "number=\"2\"", "number=\"11\"", 4},
        xml_case{"negative count", "number=\"2\"", "number=\"-1\"", 4},
        xml_case{"count without attribute", "<species number=\"2\">", "<species>", 4},
        xml_case{"name without the table's trailing blanks", "Silicon       ", "Silicon", 0, true},
        xml_case{"symbol without its trailing blank", "symbol=\"O \"", "symbol=\"O\"", 0, true,
                 "Oxygen        ", "Oxygen"},
        xml_case{"name with more trailing blanks", "Silicon       ", "Silicon                ", 0, true},
        xml_case{"name with a leading blank", "Silicon       ", " Silicon", 5},
        xml_case{"name not in the table", "Silicon       ", "Silicium", 5},
        xml_case{"species count nan", "number=\"2\"", "number=\"nan\"", 4},
        xml_case{"Z id nan", "<Z id=\"0\">", "<Z id=\"nan\">", 4},
        xml_case{"Z inf", ">14</Z>", ">inf</Z>", 4},
        xml_case{"z nan", "<z>14</z>", "<z>nan</z>", 5},
        xml_case{"concentration inf", "0.250000", "inf", 5},
        xml_case{"fp nan", "0.100000", "NAN", 5},
        xml_case{"fpp beyond double", "4e-07", "1e400", 5},
        xml_case{"wavelength inf", "0.710700", "inf", 6},
        xml_case{"density nan", "0.066100", "nan", 6},
        xml_case{"deadtime -infinity", "1.2e-07", "-infinity", 6},
        xml_case{"symbol", "symbol=\"Si\"", "symbol=\"Se\"", 5},
        xml_case{"z differs from Z", "<z>8</z>", "<z>9</z>", 5},
        xml_case{"no fpp", "<fpp>2.000000</fpp>", "", 5},
        xml_case{"one element record", "<element symbol=\"O \">", "<!-- ", 5, false,
                 "</element>\n </chemistry>", " -->\n </chemistry>"},
        xml_case{"Reflection without its blank", "Reflection ", "Reflection", 6},
        xml_case{"no deadtime", "<deadtime>1.2e-07</deadtime>", "", 6},
        xml_case{"wavelength beyond single precision", "0.710700", "1e39", 6},
        xml_case{"unknown compton", "All out", "All", 6}),
    [](const testing::TestParamInfo<xml_case>& info) { return "case" + std::to_string(info.index); });

TEST(XmlImport, FindsTheWrongRootAndTheMissingSections) {
    // Codes 2 and 3 from whole documents.
    model::project p = model::new_project(model::project_id{0}, "P");
    // A wrong root name gives code 2 even when sections below it exist.
    EXPECT_EQ(model::read_xml("<quol><chemistry/></quol>", p).code, model::kXmlNotQuol);
    EXPECT_EQ(model::read_xml("<quol-xml><experiment/><project>TRUE</project></quol-xml>", p).code,
              model::kXmlIncomplete);
    // The missing experiment and project sections give code 3 whatever the chemistry holds.
    EXPECT_EQ(model::read_xml("<quol-xml><chemistry><species number=\"0\"/></chemistry></quol-xml>", p).code,
              model::kXmlIncomplete);
    // An empty string is not a document at all, so it gives code 1.
    EXPECT_EQ(model::read_xml("", p).code, model::kXmlUnreadable);
}

// Counts the calls of libxml2's loader of external resources.
class loader_spy {
public:
    // The loader is global to libxml2, so the spy sees every load in the process while it lives.
    // The counter is reset for each new spy.
    loader_spy() : saved_(xmlGetExternalEntityLoader()) {
        calls_ = 0;
        // Replacing the loader means that any load attempt is counted here and gets no input.
        xmlSetExternalEntityLoader(load);
    }
    // Restores the loader that was saved, so later tests parse with the usual one.
    ~loader_spy() { xmlSetExternalEntityLoader(saved_); }
    static int calls() { return calls_; }

private:
    static xmlParserInputPtr load(const char*, const char*, xmlParserCtxtPtr) {
        ++calls_;
        return nullptr;
    }
    xmlExternalEntityLoader saved_;
    static inline int calls_ = 0;
};

TEST(XmlImport, HostileDocumentsAreRefusedWithoutLoadingAnything) {
    const std::string secret = temp_path("quol_secret.txt");
    // A real file exists at the entity's target, so a resolved entity would have content to pull
    // in.
    std::ofstream(secret) << "secret";
    const std::string documents[] = {
        // External entity in the content.
        "<?xml version=\"1.0\"?>\n<!DOCTYPE quol-xml [<!ENTITY xxe SYSTEM \"file://" + secret +
            "\">]>\n<quol-xml><chemistry>&xxe;</chemistry></quol-xml>\n",
        // External DTD.
        "<!DOCTYPE quol-xml SYSTEM \"file://" + secret + "\"><quol-xml/>",
        // Parameter entity reaching out.
        "<!DOCTYPE quol-xml [<!ENTITY % p SYSTEM \"http://127.0.0.1:9/x.dtd\"> %p;]><quol-xml/>",
        // Entity expansion bomb.
        "<!DOCTYPE quol-xml [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
        "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]>"
        "<quol-xml><project>&h;</project></quol-xml>",
        // A harmless DOCTYPE is refused all the same.
        "<!DOCTYPE quol-xml><quol-xml/>",
    };
    for (const std::string& doc : documents) {
        // A fresh spy for each document starts its count at zero.
        loader_spy spy;
        model::project p = model::new_project(model::project_id{0}, "P");
        EXPECT_EQ(model::read_xml(doc, p).code, model::kXmlUnreadable) << doc;
        // No load at all shows that each document is refused before any entity or DTD is resolved.
        EXPECT_EQ(loader_spy::calls(), 0) << doc;
        // A refused document leaves the project without species.
        EXPECT_EQ(p.nspec, 0);
    }
    std::remove(secret.c_str());
}

TEST(XmlImport, DepthLimit) {
    auto nested = [](int depth) {
        std::string doc = "<quol-xml>";
        // The root plus depth - 1 nested <a> elements makes the deepest element sit at level
        // depth. For example, nested(3) gives <quol-xml><a><a></a></a></quol-xml>.
        for (int i = 1; i < depth; ++i) doc += "<a>";
        for (int i = 1; i < depth; ++i) doc += "</a>";
        return doc + "</quol-xml>";
    };
    model::project p = model::new_project(model::project_id{0}, "P");
    // At exactly the limit the parse succeeds and only the missing sections are reported (code 3).
    // One level more makes the document unreadable.
    EXPECT_EQ(model::read_xml(nested(model::kXmlMaxDepth), p).code, model::kXmlIncomplete);
    EXPECT_EQ(model::read_xml(nested(model::kXmlMaxDepth + 1), p).code, model::kXmlUnreadable);
    EXPECT_EQ(model::read_xml(nested(100000), p).code, model::kXmlUnreadable);
}

TEST(XmlImport, FilesLargerThanTheLimitAndMissingFiles) {
    const std::string path = temp_path("quol_import.qpf");
    std::string doc = kTwoSpecies;
    // Blanks after the final newline follow the root element, which XML allows, so the padded file
    // is still a valid document of exactly kXmlMaxBytes bytes.
    doc.resize(model::kXmlMaxBytes, ' ');  // trailing blanks are well formed
    std::ofstream(path, std::ios::binary) << doc;
    model::project p = model::new_project(model::project_id{0}, "P");
    EXPECT_EQ(model::check_xml(path, p).code, model::kXmlOk);
    // One more byte puts the file past the limit. The fresh project q shows that nothing is read
    // into it.
    std::ofstream(path, std::ios::binary | std::ios::app) << ' ';
    model::project q = model::new_project(model::project_id{0}, "Q");
    EXPECT_EQ(model::check_xml(path, q).code, model::kXmlUnreadable);
    EXPECT_EQ(q.nspec, 0);
    std::remove(path.c_str());
    // After the file is removed, a missing file gives the same code 1.
    EXPECT_EQ(model::check_xml(path, q).code, model::kXmlUnreadable);
}

TEST(XmlRoundTrip, ExportImportExport) {
    locale_scope env;
    model::project p = two_species();
    // 1/3 cannot be written in six decimals, so the exact match below requires species values to
    // be written with enough digits to restore the same double.
    p.spec_prop[1] = {1.0 / 3.0, 2.0 / 3.0};  // not six decimals
    p.spec_prop[2] = {1e-9, -123.456789012};
    // Experiment values only survive at float precision, which the comparison below allows for.
    p.exp_prop[2] = 0.123456789;
    const std::string first = model::xml_document(p).value();
    model::project back = model::new_project(model::project_id{1}, "Back");
    ASSERT_EQ(model::read_xml(first, back).code, model::kXmlOk);
    for (int row = 0; row < 4; ++row) EXPECT_EQ(back.spec_prop[row], p.spec_prop[row]) << row;
    EXPECT_EQ(back.spec_symbol, p.spec_symbol);
    EXPECT_EQ(back.spec_name, p.spec_name);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(back.exp_prop[i], static_cast<double>(static_cast<float>(p.exp_prop[i]))) << i;
    for (int i = 12; i < 15; ++i) EXPECT_EQ(back.exp_prop[i], p.exp_prop[i]) << i;
    // prun is copied from p so that the <project> line of the second export depends on the same
    // setting; every other byte comes from what read_xml stored.
    back.prun = p.prun;
    EXPECT_EQ(model::xml_document(back).value(), first);
}

TEST(XmlMessages, EveryCode) {
    // Only code 0 is a success message; the loop below marks codes 1 to 6 as errors. Every text
    // ends in a newline.
    EXPECT_FALSE(model::xml_result_message(0).error);
    EXPECT_STREQ(model::xml_result_message(0).text, "QuolGTK project file (XML) successfully opened\n");
    EXPECT_STREQ(model::xml_result_message(1).text, "Impossible to open the QuolGTK project file (XML) file\n");
    EXPECT_STREQ(model::xml_result_message(2).text, "The file is not a valid QuolGTK project file (XML) file\n");
    EXPECT_STREQ(model::xml_result_message(3).text, "The QuolGTK project file (XML) file is uncomplete\n");
    EXPECT_STREQ(model::xml_result_message(4).text,
                 "Problem(s) in the <chemistry> section of the QuolGTK project file (XML)\n");
    EXPECT_STREQ(model::xml_result_message(5).text,
                 "Problem(s) in the <element> section of the QuolGTK project file (XML)\n");
    EXPECT_STREQ(model::xml_result_message(6).text,
                 "Problem(s) in the <experiment> section of the QuolGTK project file (XML)\n");
    for (int code = 1; code <= 6; ++code) EXPECT_TRUE(model::xml_result_message(code).error) << code;
}

}  // namespace
