// libFuzzer harness of the XML project file reader. What reads must write a
// document that reads again and writes back the same bytes. Built with
// tools/fuzz.sh's configuration (target quol_xml_fuzz); the seeds folder it fills
// holds a document: build-fuzz/quol_xml_fuzz CORPUS build-fuzz/seeds
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/xmlfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    model::project first = model::new_project(model::project_id{0}, "fuzz");
    if (model::read_xml(document, first).code != model::kXmlOk) return 0;
    const std::string once = model::xml_document(first).value();
    model::project second = model::new_project(model::project_id{0}, "fuzz");
    if (model::read_xml(once, second).code != model::kXmlOk) std::abort();
    if (model::xml_document(second).value() != once) std::abort();
    return 0;
}
