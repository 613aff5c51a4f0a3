// Reading the XML project file with libxml2's tree parser, refusing what
// could make the parser load other files or spend unbounded memory.
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include "model/savefile.h"
#include "model/textnumber.h"
#include "model/xmlfile.h"
#include "analysis/tables.h"

namespace model {

namespace {

using doc_ptr = std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)>;

// What the parser saw that refuses the document.
struct guard {
    int depth = 0;
    bool refused = false;
    startElementNsSAX2Func start = nullptr;
    endElementNsSAX2Func end = nullptr;
};

guard& guard_of(void* ctx) { return *static_cast<guard*>(static_cast<xmlParserCtxtPtr>(ctx)->_private); }

void refuse(void* ctx) {
    guard_of(ctx).refused = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
}

// A DOCTYPE stops the parser before its internal subset (entity
// declarations) or any external subset is read.
void on_doctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) { refuse(ctx); }

void on_start(void* ctx, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri, int nns,
              const xmlChar** ns, int nattrs, int ndefaulted, const xmlChar** attrs) {
    guard& g = guard_of(ctx);
    if (++g.depth > kXmlMaxDepth) return refuse(ctx);
    g.start(ctx, local, prefix, uri, nns, ns, nattrs, ndefaulted, attrs);
}

void on_end(void* ctx, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri) {
    --guard_of(ctx).depth;
    guard_of(ctx).end(ctx, local, prefix, uri);
}

// The tree of a document, or none when it is not well formed or refused.
doc_ptr parse(std::string_view document) {
    doc_ptr none(nullptr, xmlFreeDoc);
    if (document.size() > kXmlMaxBytes || !xml_within_bounds(document)) return none;
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxt(
        xmlCreateMemoryParserCtxt(document.data(), static_cast<int>(document.size())), xmlFreeParserCtxt);
    if (!ctxt) return none;
    // No network, no DTD loaded, no entity substituted, no messages on stderr.
    xmlCtxtUseOptions(ctxt.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    guard g;
    g.start = ctxt->sax->startElementNs;
    g.end = ctxt->sax->endElementNs;
    ctxt->_private = &g;
    ctxt->sax->internalSubset = on_doctype;
    ctxt->sax->startElementNs = on_start;
    ctxt->sax->endElementNs = on_end;
    xmlParseDocument(ctxt.get());
    doc_ptr doc(ctxt->myDoc, xmlFreeDoc);
    ctxt->myDoc = nullptr;
    if (g.refused || !ctxt->wellFormed || !doc) return none;
    return doc;
}

bool named(xmlNodePtr n, const char* name) {
    return n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

// The first element named `name` among `first` and its following siblings.
xmlNodePtr findnode(xmlNodePtr first, const char* name) {
    for (xmlNodePtr n = first; n; n = n->next)
        if (named(n, name)) return n;
    return nullptr;
}

std::string owned(xmlChar* s) {
    std::string text = s ? reinterpret_cast<const char*>(s) : "";
    xmlFree(s);
    return text;
}

std::string text_of(xmlNodePtr n) { return owned(xmlNodeGetContent(n)); }

// The number an element holds; nothing when it is not finite.
std::optional<double> number_of(xmlNodePtr n) { return read_finite(text_of(n).c_str()); }

std::optional<double> number_of(const std::optional<std::string>& attribute) {
    if (!attribute) return std::nullopt;
    return read_finite(attribute->c_str());
}

// Names in the element tables are padded with blanks; a file written by hand
// need not be.
std::string_view without_trailing_blanks(std::string_view s) {
    const std::size_t end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

bool same_name(std::string_view a, std::string_view b) {
    return without_trailing_blanks(a) == without_trailing_blanks(b);
}

// The value of an element's first attribute, whatever its name.
std::optional<std::string> first_attribute(xmlNodePtr n) {
    if (!n->properties) return std::nullopt;
    return owned(xmlNodeListGetString(n->doc, n->properties->children, 1));
}

int count_elements(xmlNodePtr first, const char* name) {
    int count = 0;
    for (xmlNodePtr n = first; n; n = n->next) count += named(n, name);
    return count;
}

int read_species(xmlNodePtr species, project& p) {
    // A count the settings could not hold, or more species than "Z"
    // records, is refused before anything is allocated.
    const std::optional<double> n = number_of(first_attribute(species));
    if (!n || !(*n > -1 && *n < kMaxSpecies + 1)) return kXmlChemistry;
    const int nspec = truncated(*n);
    if (count_elements(species->children, "Z") < nspec) return kXmlChemistry;
    set_species(p, nspec);
    xmlNodePtr z = species->children;
    for (int i = 0; i < nspec; ++i, z = z->next) {
        z = findnode(z, "Z");
        if (!z) return kXmlChemistry;
        const std::optional<double> id = number_of(first_attribute(z));
        if (!id || *id != i) return kXmlChemistry;
        const std::optional<double> value = number_of(z);
        if (!value || !(*value >= 1 && *value < kFormFactorElements + 1)) return kXmlChemistry;
        p.spec_prop[kRowZ][i] = std::trunc(*value);
    }
    name_species(p);
    return kXmlOk;
}

int read_element(xmlNodePtr e, project& p, int j) {
    const std::optional<std::string> symbol = first_attribute(e);
    if (!symbol || !same_name(*symbol, p.spec_symbol[j])) return kXmlElement;
    xmlNodePtr name = findnode(e->children, "name");
    xmlNodePtr z = findnode(e->children, "z");
    if (!name || !same_name(text_of(name), p.spec_name[j]) || !z || number_of(z) != p.spec_prop[kRowZ][j])
        return kXmlElement;
    static const char* const values[] = {"concentration", "fp", "fpp"};
    for (int row = kRowConcentration; row <= kRowFpp; ++row) {
        xmlNodePtr v = findnode(e->children, values[row - kRowConcentration]);
        const std::optional<double> value = v ? number_of(v) : std::nullopt;
        if (!value) return kXmlElement;
        p.spec_prop[row][j] = *value;
    }
    return kXmlOk;
}

int read_chemistry(xmlNodePtr chemistry, project& p) {
    xmlNodePtr species = findnode(chemistry->children, "species");
    if (!species) return kXmlChemistry;
    if (const int r = read_species(species, p)) return r;
    xmlNodePtr e = chemistry->children;
    for (int j = 0; j < p.nspec; ++j, e = e->next) {
        e = findnode(e, "element");
        if (!e) return kXmlElement;
        if (const int r = read_element(e, p, j)) return r;
    }
    return kXmlOk;
}

// Stores a text of a choice table as its position (unset for "Unknown").
bool read_choice(xmlNodePtr n, const char* const* table, int size, double& stored) {
    if (!n) return false;
    const std::string text = text_of(n);
    for (int k = 0; k < size; ++k)
        if (text == table[k]) {
            stored = k == 0 ? kUnsetValue : k;
            return true;
        }
    return false;
}

int read_experiment(xmlNodePtr experiment, project& p) {
    xmlNodePtr first = experiment->children;
    xmlNodePtr nodes[5];
    nodes[0] = findnode(first, "wavelength");
    nodes[1] = findnode(nodes[0], "absorption-sample");
    nodes[2] = findnode(nodes[1], "absorption-substrate");
    nodes[3] = findnode(first, "density");
    nodes[4] = findnode(first, "deadtime");
    for (int i = 0; i < 5; ++i) {
        if (!nodes[i]) return kXmlExperiment;
        // Kept in single precision; a value beyond its range is no value.
        const std::optional<double> v = number_of(nodes[i]);
        if (!v || std::fabs(*v) > FLT_MAX) return kXmlExperiment;
        p.exp_prop[kExpWavelength + i] = static_cast<float>(*v);
    }
    if (!read_choice(findnode(first, "geometry"), geometry, 4, p.exp_prop[kExpGeometry]) ||
        !read_choice(findnode(first, "monochromator"), monochr, 3, p.exp_prop[kExpPolarisation]) ||
        !read_choice(findnode(first, "compton"), compt, 3, p.exp_prop[kExpCompton]))
        return kXmlExperiment;
    return kXmlOk;
}

// The form-factor coefficients of every species from the element table.
void fill_form_factors(project& p) {
    for (int j = 0; j < p.nspec; ++j)
        for (int k = 0; k < 11; ++k)
            p.spec_prop[kRowFormFactors + k][j] = rxparameters[k][truncated(p.spec_prop[kRowZ][j]) - 1];
}

}  // namespace

xml_import read_xml(std::string_view document, project& p) {
    xml_import result;
    const doc_ptr doc = parse(document);
    if (!doc) return result;  // kXmlUnreadable
    xmlNodePtr root = xmlDocGetRootElement(doc.get());
    result.code = kXmlNotQuol;
    if (!root || !named(root, "quol-xml")) return result;
    result.code = kXmlIncomplete;
    xmlNodePtr chemistry = findnode(root->children, "chemistry");
    if (!chemistry) return result;
    if ((result.code = read_chemistry(chemistry, p))) return result;
    result.code = kXmlIncomplete;
    xmlNodePtr experiment = findnode(root->children, "experiment");
    if (!experiment) return result;
    if ((result.code = read_experiment(experiment, p))) return result;
    xmlNodePtr apply = findnode(experiment, "project");
    if (!apply) return result.code = kXmlIncomplete, result;
    fill_form_factors(p);
    result.apply = text_of(apply) == "TRUE";
    if (result.apply) p.trun = 1;
    return result;
}

xml_import check_xml(const std::string& path, project& p) {
    std::string document;
    if (read_whole_file(path, document, kXmlMaxBytes) != 0) return {};
    return read_xml(document, p);
}

}  // namespace model
