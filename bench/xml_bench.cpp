// The XML project file and the reports: writing and reading a document of
// ten species, and building every report of a project with results.
#include <benchmark/benchmark.h>

#include "../tests/model/sample_project.h"
#include "model/report.h"
#include "model/xmlfile.h"

namespace {

model::project ten_species() {
    model::project p = model::new_project(model::project_id{0}, "Bench");
    model::set_species(p, 10);
    for (int j = 0; j < 10; ++j) {
        p.spec_prop[0][j] = 1 + 9 * j;
        p.spec_prop[1][j] = 0.1;
        p.spec_prop[2][j] = 1.0 / (j + 3);  // needs the exponent form
    }
    model::name_species(p);
    for (int i = 0; i < 5; ++i) p.exp_prop[i] = 0.5 * (i + 1);
    return p;
}

void BM_XmlWrite(benchmark::State& state) {
    const model::project p = ten_species();
    for (auto _ : state) benchmark::DoNotOptimize(model::xml_document(p));
}
BENCHMARK(BM_XmlWrite);

void BM_XmlRead(benchmark::State& state) {
    const std::string doc = model::xml_document(ten_species()).value();
    for (auto _ : state) {
        model::project p = model::new_project(model::project_id{0}, "Read");
        benchmark::DoNotOptimize(model::read_xml(doc, p).code);
    }
}
BENCHMARK(BM_XmlRead);

// A document just under the size limit with 100,000 attributes on one
// element: refused by the pre-pass in one scan, where the parser alone
// would take minutes.
void BM_XmlHostileAttributes(benchmark::State& state) {
    std::string doc = "<quol-xml><a";
    for (int i = 0; i < 100000; ++i) doc += " a" + std::to_string(i) + "=\"v\"";
    doc += "/></quol-xml>";
    for (auto _ : state) {
        model::project p = model::new_project(model::project_id{0}, "Hostile");
        benchmark::DoNotOptimize(model::read_xml(doc, p).code);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_XmlHostileAttributes)->Unit(benchmark::kMillisecond);

void BM_AllReports(benchmark::State& state) {
    model::workspace w;
    const int p = sample::full_project(w, 1, 2000);
    for (auto _ : state)
        for (int kind = 0; kind < model::kReportKinds; ++kind) benchmark::DoNotOptimize(model::workinfo(w, p, kind));
}
BENCHMARK(BM_AllReports);

}  // namespace
