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

#include "model/errorchain.h"
#include "model/methods.h"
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

// The position of an element's text in `names`, or -1.
int name_index(xmlNodePtr n, const char* const* names, int size) {
    if (!n) return -1;
    const std::string text = text_of(n);
    for (int k = 0; k < size; ++k)
        if (text == names[k]) return k;
    return -1;
}

// The normalisation and transform settings, when the file has them; a value
// that is missing or cannot be read keeps the project's.
void read_methods(xmlNodePtr methods, project& p) {
    xmlNodePtr first = methods->children;
    const int method = name_index(findnode(first, "normalisation"), kMethodNames, 4);
    if (method >= 0) set_normalisation_method(p, method);
    const int source = name_index(findnode(first, "density-source"), kDensitySourceNames, 3);
    if (source >= 0) set_density_source(p, source);
    const int window = name_index(findnode(first, "window"), kWindowNames, 3);
    if (window >= 0) p.window = window;
    const auto non_negative = [&](const char* name, double& target) {
        xmlNodePtr n = findnode(first, name);
        const std::optional<double> v = n ? number_of(n) : std::nullopt;
        if (v && *v >= 0.0) target = *v;
    };
    non_negative("fit-rmin", p.fit_rmin);
    non_negative("transform-qmax", p.transform_qmax);
}

std::optional<std::string> attribute(xmlNodePtr n, const char* name) {
    if (!xmlHasProp(n, reinterpret_cast<const xmlChar*>(name))) return std::nullopt;
    return owned(xmlGetProp(n, reinterpret_cast<const xmlChar*>(name)));
}

// "I-J", the places of two species from 1, as species indices.
bool read_pair(const std::string& text, coordination_shell& s) {
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) return false;
    const std::optional<double> i = read_finite(text.substr(0, dash).c_str());
    const std::optional<double> j = read_finite(text.substr(dash + 1).c_str());
    if (!i || !j || *i != std::trunc(*i) || *j != std::trunc(*j) || *i < 1 || *j < 1 ||
        *i > kMaxSpecies || *j > kMaxSpecies)
        return false;
    s.i = static_cast<int>(*i) - 1;
    s.j = static_cast<int>(*j) - 1;
    return true;
}

// A "shell" element; none when its values are not those of a shell of p.
std::optional<coordination_shell> read_shell(xmlNodePtr n, const project& p) {
    coordination_shell s;
    s.automatic = attribute(n, "limits") == std::optional<std::string>("auto");
    if (!s.automatic) {
        const std::optional<double> r1 = number_of(attribute(n, "r1")), r2 = number_of(attribute(n, "r2"));
        if (!r1 || !r2) return std::nullopt;
        s.r1 = *r1;
        s.r2 = *r2;
    }
    if (const std::optional<std::string> pair = attribute(n, "pair"); pair && !read_pair(*pair, s))
        return std::nullopt;
    if (!valid_shell(s, p.nspec)) return std::nullopt;
    return s;
}

void read_sigma(xmlNodePtr n, project& p) {
    const std::optional<std::string> source = attribute(n, "source");
    const std::optional<double> seconds = number_of(attribute(n, "seconds"));
    if (!source || !seconds || !(*seconds > 0.0)) return;
    for (SigmaSource s : {SigmaSource::counts, SigmaSource::count_rate, SigmaSource::file_column,
                          SigmaSource::scatter_estimate})
        if (*source == sigma_source_name(s)) p.sigma = {true, s, *seconds};
}

// The coordination shells and the sources of their errors, when the file has
// them; a value that cannot be read keeps the project's, a shell that cannot
// is left out.
void read_coordination(xmlNodePtr coordination, project& p) {
    xmlNodePtr first = coordination->children;
    static const char* const kFormFactors[] = {"zero", "measured"};
    const int form_factors = name_index(findnode(first, "form-factors"), kFormFactors, 2);
    if (form_factors >= 0)
        p.shell_form_factors = form_factors == 1 ? WeightFormFactors::measured_range : WeightFormFactors::zero_q;
    if (xmlNodePtr sigma = findnode(first, "sigma")) read_sigma(sigma, p);
    p.shells.clear();
    for (xmlNodePtr n = findnode(first, "shell"); n; n = findnode(n->next, "shell"))
        if (const std::optional<coordination_shell> s = read_shell(n, p)) p.shells.push_back(*s);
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
    if (xmlNodePtr methods = findnode(apply, "methods")) read_methods(methods, p);
    if (xmlNodePtr coordination = findnode(apply, "coordination")) read_coordination(coordination, p);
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
