// The pre-pass over an XML document that bounds the parser's work: one scan
// of the bytes, before any tree is built, counting start tags and the
// attributes of each. The parser checks each attribute of a tag against the
// others, so that a tag with very many attributes costs time quadratic in
// their number; refused here, it costs one look at each byte.
#include <cstring>

#include "model/xmlfile.h"

namespace model {

namespace {

// The position after the first `end` from `from` on, or the document's end.
std::size_t past(std::string_view doc, std::size_t from, const char* end) {
    const std::size_t at = doc.find(end, from);
    return at == std::string_view::npos ? doc.size() : at + std::strlen(end);
}

bool starts(std::string_view doc, std::size_t at, const char* text) {
    return doc.compare(at, std::strlen(text), text) == 0;
}

// The attributes of the start tag at `at` (just after its '<'): the '=' signs
// outside quoted values, up to the '>' that ends it. `at` moves past the tag.
int count_attributes(std::string_view doc, std::size_t& at) {
    int count = 0;
    char quote = 0;
    for (; at < doc.size(); ++at) {
        const char c = doc[at];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '=') {
            ++count;
        } else if (c == '>') {
            ++at;
            break;
        }
    }
    return count;
}

}  // namespace

bool xml_within_bounds(std::string_view doc) {
    int elements = 0;
    std::size_t at = 0;
    while ((at = doc.find('<', at)) != std::string_view::npos) {
        if (starts(doc, at, "<!--")) {
            at = past(doc, at + 4, "-->");
        } else if (starts(doc, at, "<![CDATA[")) {
            at = past(doc, at + 9, "]]>");
        } else if (starts(doc, at, "<?")) {
            at = past(doc, at + 2, "?>");
        } else if (starts(doc, at, "</") || starts(doc, at, "<!")) {
            at = past(doc, at + 2, ">");
        } else {
            if (++elements > kXmlMaxElements) return false;
            ++at;
            if (count_attributes(doc, at) > kXmlMaxAttributes) return false;
        }
    }
    return true;
}

}  // namespace model
