// The pictures of long series: trends.png and the heat maps of a series of
// 200 inputs, the series value read from file names, and the stacked
// overview kept readable when one input is far off the others.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "command.h"
#include "overview.h"
#include "plot/colormap.h"
#include "plot/heatmap.h"
#include "seriesvalue.h"
#include "trends.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

const fs::path kExample = fs::path(QUOL_SOURCE_DIR) / "examples" / "sio2";

struct Points {
    std::vector<double> x, y;
};

// Two columns of numbers, '#' lines skipped.
Points read_points(const fs::path& file) {
    Points p;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        double x = 0, y = 0;
        if (s >> x >> y) {
            p.x.push_back(x);
            p.y.push_back(y);
        }
    }
    return p;
}

struct Picture {
    cairo_surface_t* s;
    explicit Picture(const fs::path& png) : s(cairo_image_surface_create_from_png(png.c_str())) {}
    ~Picture() { cairo_surface_destroy(s); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(s); }
    int height() const { return cairo_image_surface_get_height(s); }
    // Red, green and blue of a pixel, 0..255.
    std::array<int, 3> at(int x, int y) const {
        const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        return {static_cast<int>(p >> 16 & 255), static_cast<int>(p >> 8 & 255),
                static_cast<int>(p & 255)};
    }
    // Pixels of the box whose color is within 40 levels of rgb in every channel.
    int count(int x0, int y0, int x1, int y1, std::array<int, 3> rgb) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto p = at(x, y);
                n += std::abs(p[0] - rgb[0]) <= 40 && std::abs(p[1] - rgb[1]) <= 40 &&
                     std::abs(p[2] - rgb[2]) <= 40;
            }
        return n;
    }
};

void expect_color(const std::array<int, 3>& p, double t) {
    const map_color c = viridis(t);
    EXPECT_NEAR(p[0], c.r * 255, 3) << "t = " << t;
    EXPECT_NEAR(p[1], c.g * 255, 3) << "t = " << t;
    EXPECT_NEAR(p[2], c.b * 255, 3) << "t = " << t;
}

TEST(SeriesValue, IsTheFirstGroupsNumberInTheFileName) {
    const struct {
        const char* pattern;
        const char* file;
        std::optional<double> value;
    } cases[] = {
        {"_([0-9.]+)K", "runs/scan_295K.dat", 295.0},
        {"_([0-9.]+)K", "scan_77.5K.xy", 77.5},
        {"T(-?[0-9]+)C", "glass_T-40C_2.dat", -40.0},
        {"t=([0-9.e+-]+)s", "t=1.5e3s.dat", 1500.0},
        {"_([0-9]+)", "a_1_2_3.dat", 1.0},                // the first match
        {"_([0-9.]+)K", "scan_RT.dat", std::nullopt},    // no match
        {"_(.+)K", "scan_hotK.dat", std::nullopt},       // not a number
        {"([0-9.]+)", "scan.dat", std::nullopt},         // "." alone
        {"([0-9]+)K", "295K/scan.dat", std::nullopt},    // folders are not searched
        {"scan(_([0-9]+))?x", "scanx.dat", std::nullopt},  // the group took no part
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " in " << c.file);
        EXPECT_EQ(series_value_of(c.pattern, c.file), c.value);
    }
    EXPECT_EQ(check_series_pattern("_([0-9]+)K"), "");
    EXPECT_NE(check_series_pattern("_[0-9]+K").find("no capture group"), std::string::npos);
    EXPECT_NE(check_series_pattern("_([0-9]+K").find("not a regular expression"), std::string::npos);
    std::string problem;
    EXPECT_EQ(series_values("", {"a.dat", "b.dat", "c.dat"}, problem), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(series_values("_([0-9]+)K", {"a_10K.dat", "b_20K.dat"}, problem),
              (std::vector<double>{10, 20}));
    EXPECT_TRUE(series_values("_([0-9]+)K", {"a_10K.dat", "b.dat"}, problem).empty());
    EXPECT_NE(problem.find("'b.dat'"), std::string::npos) << problem;
}

// 200 measurements of the example: the scan stretched in angle by
// 1 + 2e-5 (T - 300) at T = 300, 305, ... 1295 K (its peaks move to higher
// Q as T rises), with counting noise, named scan_TK.dat.
class LongSeries : public ::testing::Test {
protected:
    static fs::path dir_;

    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("quol_trends_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        const Points raw = read_points(kExample / "raw.dat");
        std::mt19937 random(7);
        std::normal_distribution<double> unit(0.0, 1.0);
        Args args = {"--settings", (kExample / "settings").string(), "--series-value",
                     "_([0-9]+)K", "--jobs", "2", "-o", (dir_ / "out").string()};
        for (int k = 0; k < 200; ++k) {
            const int t = 300 + 5 * k;
            const double stretch = 1 + 2e-5 * (t - 300);
            const fs::path file = dir_ / "data" / ("scan_" + std::to_string(t) + "K.dat");
            std::ofstream out(file);
            out.precision(10);
            std::size_t i = 0;
            for (double x : raw.x) {
                const double at = x / stretch;
                while (i + 2 < raw.x.size() && raw.x[i + 1] < at) ++i;
                const double f = (at - raw.x[i]) / (raw.x[i + 1] - raw.x[i]);
                const double y = raw.y[i] + f * (raw.y[i + 1] - raw.y[i]);
                out << x << ' ' << y + unit(random) * std::sqrt(std::max(y, 0.0) / 100) << '\n';
            }
            args.push_back(file.string());
        }
        std::ostringstream out, err;
        status_ = batch_main(args, out, err);
        out_ = out.str();
        err_ = err.str();
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    static int status_;
    static std::string out_, err_;
};

fs::path LongSeries::dir_;
int LongSeries::status_ = -1;
std::string LongSeries::out_, LongSeries::err_;

TEST_F(LongSeries, DrawsTrendsAndHeatMapsButNoStackedOverview) {
    ASSERT_EQ(status_, 0) << err_;
    EXPECT_FALSE(fs::exists(dir_ / "out" / "overview.png")) << "200 curves stacked are unreadable";
    for (const char* name : {"trends.png", "heatmap_sq.png", "heatmap_gr.png"})
        EXPECT_NE(out_.find((dir_ / "out" / name).string() + ": 200 inputs drawn\n"),
                  std::string::npos)
            << name;
    // Four panels two a row: constant, slope density, S(Q) and G(r) peaks,
    // each with its 200 points in blue inside its frame.
    const Picture trends(dir_ / "out" / "trends.png");
    ASSERT_TRUE(trends.ok());
    EXPECT_EQ(trends.width(), 2 * kTrendPanel[0]);
    EXPECT_EQ(trends.height(), 2 * kTrendPanel[1]);
    for (int k = 0; k < 4; ++k) {
        const int x0 = (k % 2) * kTrendPanel[0], y0 = (k / 2) * kTrendPanel[1];
        EXPECT_GT(trends.count(x0 + 140, y0 + 21, x0 + 665, y0 + 336, {0, 0x44, 0x99}), 2000)
            << "panel " << k;
    }
}

TEST_F(LongSeries, TheFirstPeakOfSqMovesAsTheScansWereStretched) {
    ASSERT_EQ(status_, 0) << err_;
    std::vector<SeriesEntry> entries;
    std::vector<RunOutcome> outcomes(200);
    for (int k = 0; k < 200; ++k) {
        const Points sq = read_points(dir_ / "out" / ("scan_" + std::to_string(300 + 5 * k) + "K") / "sq.dat");
        outcomes[k].sq = {sq.x, sq.y, {}};
        entries.push_back({300.0 + 5 * k, &outcomes[k]});
    }
    const std::vector<TrendPanel> panels = trend_panels(entries);
    ASSERT_EQ(panels.size(), 1u) << "only S(Q) given";
    ASSERT_EQ(panels[0].x.size(), 200u);
    // Q = 4 pi sin(theta) / lambda: a small stretch of 2 theta moves a peak at
    // 2 theta0 = 2 asin(Q0 lambda / 4 pi) by about the same fraction times
    // tan(theta0) / theta0; 2e-5 per K over 995 K.
    const double q0 = panels[0].y.front();
    const double theta0 = std::asin(q0 * 0.7107 / (4 * M_PI));
    const double expected = q0 * (1 + 2e-5 * 995 * theta0 / std::tan(theta0));
    EXPECT_NEAR(panels[0].y.back(), expected, 0.01);
}

TEST_F(LongSeries, TheHeatMapColorsEachCellByItsSqValue) {
    ASSERT_EQ(status_, 0) << err_;
    const Picture map(dir_ / "out" / "heatmap_sq.png");
    ASSERT_TRUE(map.ok());
    ASSERT_EQ(map.width(), kHeatMap[0]);
    ASSERT_EQ(map.height(), kHeatMap[1]);
    std::vector<Points> sq;
    std::vector<heat_row> rows;
    for (int k = 0; k < 200; ++k)
        sq.push_back(read_points(dir_ / "out" / ("scan_" + std::to_string(300 + 5 * k) + "K") / "sq.dat"));
    for (int k = 0; k < 200; ++k) rows.push_back({300.0 + 5 * k, &sq[k].x, &sq[k].y});
    const heat_range range = heat_range_of(rows);
    const frame_geometry f = heat_frame(kHeatMap);
    const int w = static_cast<int>(std::lround(f.XDRAW));
    const int h = static_cast<int>(std::lround(-f.YDRAW));
    const double x0 = sq[0].x.front(), x1 = sq[0].x.back();
    // Row T spans T +- 2.5 K, from 297.5 K at the bottom to 1297.5 K at the top.
    for (const auto& [k, q] : {std::pair{100, 4.8}, {20, 1.6}, {180, 8.6}}) {
        SCOPED_TRACE(testing::Message() << "T = " << 300 + 5 * k << " K, Q = " << q);
        const int column = static_cast<int>(std::floor((q - x0) / (x1 - x0) * w));
        const int line = static_cast<int>(std::floor((1297.5 - (300 + 5 * k)) / 1000 * h));
        // S(Q) of the row at the centre of that pixel column.
        const double at = x0 + (x1 - x0) * (column + 0.5) / w;
        const Points& p = sq[k];
        std::size_t i = 0;
        while (p.x[i + 1] < at) ++i;
        const double s = p.y[i] + (at - p.x[i]) / (p.x[i + 1] - p.x[i]) * (p.y[i + 1] - p.y[i]);
        expect_color(map.at(static_cast<int>(std::round(f.x_min)) + column,
                             static_cast<int>(std::round(f.y_max)) + line),
                      (s - range.lo) / (range.hi - range.lo));
    }
    // The color scale right of the map, from viridis(0) up to viridis(1).
    const int bar = static_cast<int>(0.855 * kHeatMap[0]);
    expect_color(map.at(bar, static_cast<int>(f.y_min) - 2), 0.0);
    expect_color(map.at(bar, static_cast<int>(f.y_max) + 2), 1.0);
}

TEST(SeriesValueOption, ANameWithoutTheNumberStopsTheSeriesBeforeItStarts) {
    const fs::path dir = fs::temp_directory_path() / ("quol_series_value_" + std::to_string(getpid()));
    std::ostringstream out, err;
    const Args args = {"--settings", (kExample / "settings").string(), "--series-value", "_([0-9]+)K",
                       "-o", (dir / "out").string(), (kExample / "raw.dat").string(),
                       (kExample / "background.dat").string()};
    EXPECT_EQ(batch_main(args, out, err), 2);
    EXPECT_NE(err.str().find("finds no number in the name of '" + (kExample / "raw.dat").string()),
              std::string::npos)
        << err.str();
    EXPECT_FALSE(fs::exists(dir / "out"));
    std::ostringstream out2, err2;
    EXPECT_EQ(batch_main({"--series-value", "[0-9]+", "x.dat"}, out2, err2), 2);
    EXPECT_NE(err2.str().find("no capture group"), std::string::npos) << err2.str();
}

// Five inputs, sine waves of amplitude 1, but the fourth of amplitude 40.
TEST(Overview, OneOutlierDoesNotFlattenTheOthers) {
    std::vector<Curve> curves(5);
    for (std::size_t k = 0; k < 5; ++k)
        for (int i = 0; i <= 400; ++i) {
            curves[k].x.push_back(i * 0.05);
            curves[k].y.push_back((k == 3 ? 40.0 : 1.0) * std::sin(i * 0.05 * 2));
        }
    std::vector<OverviewSet> sets;
    for (std::size_t k = 0; k < 5; ++k)
        sets.push_back({"in" + std::to_string(k), &curves[k], &curves[k]});
    const fs::path png = fs::temp_directory_path() / ("quol_overview_" + std::to_string(getpid()) + ".png");
    ASSERT_EQ(write_overview(png.string(), sets), 0);
    const Picture p(png);
    fs::remove(png);
    ASSERT_TRUE(p.ok());
    // The second input, in red, spans a fifth of the frame's height or more
    // (its share of the typical stack), not a few pixels.
    int top = p.height(), bottom = -1;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 110; x < 590; ++x)
            if (p.count(x, y, x + 1, y + 1, {204, 0, 0})) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GT(bottom - top, 150) << "from row " << top << " to " << bottom;
}

}  // namespace

namespace {

// Twelve inputs with the constant and its error, the slope density without
// one, and two shells: the second missing from one input, the first without
// an error in another when `all_errors` is false.
std::vector<RunOutcome> shell_series(bool all_errors) {
    std::vector<RunOutcome> o(12);
    for (std::size_t k = 0; k < o.size(); ++k) {
        o[k].status = kBatchOk;
        o[k].constant = 1.0 + 0.01 * k;
        o[k].constant_error = 0.02;
        o[k].density = 0.066 + 0.0001 * k;
        model::shell_value first;
        first.n = 4.0 - 0.01 * k;
        first.error = 0.1;
        first.has_error = all_errors || k != 4;
        model::shell_value second;
        second.n = 3.1;
        o[k].shells = {first, k == 7 ? std::optional<model::shell_value>() : second};
    }
    return o;
}

TEST(Trends, ValuesWithErrorsGetTheirBandAndShellsTheirPanels) {
    for (const bool all_errors : {true, false}) {
        SCOPED_TRACE(all_errors ? "every error known" : "one error missing");
        const std::vector<RunOutcome> outcomes = shell_series(all_errors);
        std::vector<SeriesEntry> entries;
        for (std::size_t k = 0; k < outcomes.size(); ++k) entries.push_back({10.0 * k, &outcomes[k]});
        const std::vector<TrendPanel> panels = trend_panels(entries);
        ASSERT_EQ(panels.size(), 4u);
        EXPECT_EQ(panels[0].title, "normalisation constant");
        EXPECT_EQ(panels[0].sigma, std::vector<double>(12, 0.02));
        EXPECT_TRUE(panels[1].sigma.empty()) << "the slope density has no error";
        EXPECT_EQ(panels[2].title, "shell 1, N");
        EXPECT_EQ(panels[2].y.size(), 12u);
        EXPECT_EQ(panels[2].sigma.size(), all_errors ? 12u : 0u) << "a band needs every error";
        EXPECT_EQ(panels[3].title, "shell 2, N");
        EXPECT_EQ(panels[3].y.size(), 11u) << "the input without the shell is left out";

        // The band, blue at 30 % over white, behind the constant's points:
        // in the density's panel only the edges of the line and the points
        // come near its colour.
        const fs::path png = fs::temp_directory_path() / ("quol_trend_band_" + std::to_string(getpid()) + ".png");
        std::size_t drawn = 0;
        ASSERT_EQ(write_trends(png.string(), entries, "input", drawn), 0);
        EXPECT_EQ(drawn, 12u);
        const Picture picture(png);
        ASSERT_TRUE(picture.ok());
        fs::remove(png);
        const std::array<int, 3> band = {179, 199, 224};
        const auto band_pixels = [&](int k) {
            const int x0 = (k % 2) * kTrendPanel[0], y0 = (k / 2) * kTrendPanel[1];
            return picture.count(x0 + 140, y0 + 21, x0 + 665, y0 + 336, band);
        };
        EXPECT_GT(band_pixels(0), 10000);
        EXPECT_LT(band_pixels(1), 1000);
        if (all_errors)
            EXPECT_GT(band_pixels(2), 10000);
        else
            EXPECT_LT(band_pixels(2), 1000);
    }
}

}  // namespace
