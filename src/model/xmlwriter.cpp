// Writing the XML project file with libxml2's text writer.
#include <libxml/xmlwriter.h>

#include <cfloat>
#include <cmath>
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

const xmlChar* x(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

// A text writer into memory that skips every call after the first failure.
class text_writer {
public:
    text_writer() : buffer_(xmlBufferCreate(), xmlBufferFree) {
        if (buffer_) writer_.reset(xmlNewTextWriterMemory(buffer_.get(), 0));
        ok_ = writer_ != nullptr;
        call(xmlTextWriterSetIndent(w(), 1));
        call(xmlTextWriterStartDocument(w(), nullptr, "UTF-8", nullptr));
    }
    void comment(const char* text) { call(xmlTextWriterWriteComment(w(), x(text))); }
    void start(const char* name) { call(xmlTextWriterStartElement(w(), x(name))); }
    void attribute(const char* name, const std::string& value) {
        call(xmlTextWriterWriteAttribute(w(), x(name), x(value.c_str())));
    }
    void end() { call(xmlTextWriterEndElement(w())); }
    void element_text(const std::string& text) { call(xmlTextWriterWriteString(w(), x(text.c_str()))); }
    void element(const char* name, const std::string& text) {
        call(xmlTextWriterWriteElement(w(), x(name), x(text.c_str())));
    }
    // The document, or nothing when a call failed.
    std::optional<std::string> finish() {
        call(xmlTextWriterEndDocument(w()));
        if (!ok_) return std::nullopt;
        writer_.reset();  // flushes into the buffer
        return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer_.get())),
                           static_cast<std::size_t>(xmlBufferLength(buffer_.get())));
    }

private:
    xmlTextWriterPtr w() const { return writer_.get(); }
    void call(int result) {
        if (ok_ && result < 0) ok_ = false;
    }
    std::unique_ptr<xmlBuffer, void (*)(xmlBufferPtr)> buffer_;
    std::unique_ptr<xmlTextWriter, void (*)(xmlTextWriterPtr)> writer_{nullptr, xmlFreeTextWriter};
    bool ok_ = false;
};

// "%lf" when its text reads back as the value the reader keeps (rounded to
// single precision for the experiment values), else the shortest exponent
// text that does.
std::string number(double v, bool single) {
    single = single && std::isfinite(v) && std::fabs(v) <= FLT_MAX;
    auto keeps = [&](const std::string& text) {
        const double back = read_number(text.c_str());
        return single ? static_cast<float>(back) == static_cast<float>(v) : back == v;
    };
    const std::string fixed = format_fixed(v);
    if (keeps(fixed)) return fixed;
    if (single) {
        const std::string shorter = format_shortest(static_cast<float>(v));
        if (keeps(shorter)) return shorter;
    }
    return format_shortest(v);
}

// Entry k of a choice table for a stored choice; "Unknown" (entry 0) for an
// unset or unknown value.
const char* choice(const char* const* table, int size, double stored) {
    const int k = truncated(stored);
    return table[k >= 1 && k < size ? k : 0];
}

// Left out when it holds the defaults a file without it gives back.
bool methods_at_default(const project& p) {
    return normalisation_method(p) == kMethodHighAngle && density_source(p) == kDensityGiven &&
           p.fit_rmin == kDefaultFitRmin && p.window == kWindowExponential && p.transform_qmax == 0.0;
}

void write_methods(text_writer& out, const project& p) {
    out.comment(" Normalisation and G(r) transform ");
    out.start("methods");
    out.element("normalisation", kMethodNames[normalisation_method(p)]);
    out.element("density-source", kDensitySourceNames[density_source(p)]);
    out.element("fit-rmin", number(p.fit_rmin, false));
    out.element("window", kWindowNames[p.window]);
    out.element("transform-qmax", number(p.transform_qmax, false));
    out.end();
}

bool coordination_at_default(const project& p) {
    return p.shells.empty() && !p.sigma.given && p.shell_form_factors == WeightFormFactors::zero_q;
}

// The shells (limits "auto" or r1 and r2; a pair as the species' places from
// 1, "1-2"), the form factors of their weights and the raw sigma's source.
void write_coordination(text_writer& out, const project& p) {
    out.comment(" Coordination shells and standard deviations ");
    out.start("coordination");
    out.element("form-factors", p.shell_form_factors == WeightFormFactors::measured_range ? "measured" : "zero");
    if (p.sigma.given) {
        out.start("sigma");
        out.attribute("source", sigma_source_name(p.sigma.source));
        out.attribute("seconds", number(p.sigma.seconds, false));
        out.end();
    }
    for (const coordination_shell& s : p.shells) {
        out.start("shell");
        if (s.automatic) {
            out.attribute("limits", "auto");
        } else {
            out.attribute("r1", number(s.r1, false));
            out.attribute("r2", number(s.r2, false));
        }
        if (s.i >= 0) out.attribute("pair", std::to_string(s.i + 1) + "-" + std::to_string(s.j + 1));
        out.end();
    }
    out.end();
}

}  // namespace

std::optional<std::string> xml_document(const project& p) {
    text_writer out;
    out.comment(" QuolGTK v2.0 XML file ");
    out.start("quol-xml");
    out.comment(" Chemistry information ");
    out.start("chemistry");
    out.start("species");
    out.attribute("number", std::to_string(p.nspec));
    for (int j = 0; j < p.nspec; ++j) {
        out.start("Z");
        out.attribute("id", std::to_string(j));
        out.element_text(std::to_string(truncated(p.spec_prop[kRowZ][j])));
        out.end();
    }
    out.end();
    for (int j = 0; j < p.nspec; ++j) {
        out.start("element");
        out.attribute("symbol", p.spec_symbol[j]);
        out.element("name", p.spec_name[j]);
        out.element("z", std::to_string(truncated(p.spec_prop[kRowZ][j])));
        out.element("concentration", number(p.spec_prop[kRowConcentration][j], false));
        out.element("fp", number(p.spec_prop[kRowFp][j], false));
        out.element("fpp", number(p.spec_prop[kRowFpp][j], false));
        out.end();
    }
    out.end();
    out.comment(" Experiment information ");
    out.start("experiment");
    static const char* const values[] = {"wavelength", "absorption-sample", "absorption-substrate",
                                         "density", "deadtime"};
    for (int i = 0; i < 5; ++i) out.element(values[i], number(p.exp_prop[kExpWavelength + i], true));
    out.element("geometry", choice(geometry, 4, p.exp_prop[kExpGeometry]));
    out.element("monochromator", choice(monochr, 3, p.exp_prop[kExpPolarisation]));
    out.element("compton", choice(compt, 3, p.exp_prop[kExpCompton]));
    out.end();
    out.comment(" Apply project ");
    out.element("project", p.prun == 1 ? "TRUE" : "FALSE");
    // Elements a reader of the plain layout passes by, when they hold more
    // than the defaults.
    if (!methods_at_default(p)) write_methods(out, p);
    if (!coordination_at_default(p)) write_coordination(out, p);
    out.end();
    return out.finish();
}

int write_xml(const std::string& path, const project& p) {
    const std::optional<std::string> document = xml_document(p);
    return document && save_file_atomically(path, *document) == 0 ? 1 : 0;
}

}  // namespace model
