// The XML project file (".qpf"): the sample and experiment description of a
// project, without data files or results, for preparing or exchanging a
// project's settings outside the program. The normalisation and transform
// methods ("methods") and the coordination shells with the sources of their
// errors ("coordination") follow in elements of their own, written when they
// differ from the defaults, which a reader of the plain layout passes by.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/project.h"

namespace model {

// Result codes of reading. 0 and 1 leave a project (filled, or untouched);
// 2 and above leave it half read, and the caller closes it.
enum xml_result {
    kXmlOk = 0,
    kXmlUnreadable = 1,  // cannot be opened or parsed, or refused as unsafe
    kXmlNotQuol = 2,     // the root element is not "quol-xml"
    kXmlIncomplete = 3,  // "chemistry", "experiment" or "project" missing
    kXmlChemistry = 4,   // a problem in "chemistry" / "species"
    kXmlElement = 5,     // a problem in an "element"
    kXmlExperiment = 6,  // a problem in "experiment"
};

// Limits of what is parsed at all: larger or deeper documents, and documents
// with more elements, or an element with more attributes, are refused
// (kXmlUnreadable) before they can cost memory or time.
constexpr std::size_t kXmlMaxBytes = 4u << 20;
constexpr int kXmlMaxDepth = 256;
constexpr int kXmlMaxElements = 100000;
constexpr int kXmlMaxAttributes = 64;

// True when a document has at most kXmlMaxElements start tags and none of
// them more than kXmlMaxAttributes attributes: a single scan that the reader
// makes before it parses, so that the parser's work stays bounded (counted
// as written, whether or not the document is well formed).
bool xml_within_bounds(std::string_view document);

// The message shown for a result code: an information for kXmlOk, an error
// otherwise.
struct xml_message {
    bool error;
    const char* text;
};
xml_message xml_result_message(int code);

// Messages of the import and export commands.
extern const char* const kXmlImportFailed;  // a result of 2 or more
extern const char* const kXmlWriteFailed;
extern const char* const kEmptyProjectQuestion;
extern const char* const kEmptyProjectTitle;

// The document of a project's settings (nothing when the writer fails). Numbers are written with "%lf", or,
// where six decimals would not read back as the value the reader stores, as
// the shortest exponent text that does.
std::optional<std::string> xml_document(const project& p);
// Writes the document to `path` atomically; 1 when written, 0 otherwise.
int write_xml(const std::string& path, const project& p);

struct xml_import {
    int code = kXmlUnreadable;
    // "project" holds "TRUE": the settings are to be applied at once (`trun`
    // is then 1); otherwise the settings dialog is to be shown.
    bool apply = false;
};

// Reads a document into `p` (a project created for it). On success the
// species carry their symbols, names and form-factor coefficients from the
// element tables. No DTD, external entity or network resource is loaded: a
// document with a DOCTYPE is refused.
xml_import read_xml(std::string_view document, project& p);
// Reads the file at `path` (a regular file of at most kXmlMaxBytes) with
// read_xml.
xml_import check_xml(const std::string& path, project& p);

}  // namespace model
