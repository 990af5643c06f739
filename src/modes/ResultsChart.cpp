/*
 * Draws a table of game results as a PNG: three heat maps side by side, for White's wins, Black's
 * wins and draws, with one colour legend at their right. WriteResultsChart turns away tables that
 * CannotDraw objects to, sizes the picture from the table's depth ranges, and hands a single cairo
 * context to drawPanel and drawLegend. Both take their colours from scaleColour, so a cell can be
 * read against the bar. An empty optional means success; otherwise the text says what went wrong.
 */
#include "modes/ResultsChart.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/QuotedText.h"

namespace c3d::modes {

namespace {

struct Rgb {
    double r, g, b;
};

// A perceptually even dark-to-light scale (viridis control points), so that equal steps of
// rate look like equal steps of colour.
Rgb scaleColour(double t) {
    // The stops lie at 0, 0.25, 0.5, 0.75 and 1, the same shares that drawLegend marks with ticks.
    static constexpr std::array<Rgb, 5> kStops = {{{0.267, 0.005, 0.329},
                                                   {0.231, 0.322, 0.545},
                                                   {0.129, 0.569, 0.549},
                                                   {0.369, 0.788, 0.384},
                                                   {0.992, 0.906, 0.145}}};
    t = std::clamp(t, 0.0, 1.0) * double(kStops.size() - 1);
    // Capped at the last but one stop so that i + 1 stays inside the array. A t of 0.6 becomes
    // 2.4: i = 2, f = 0.4. A t of 1 becomes 4.0: i is held at 3 and f = 1 gives exactly the last
    // stop.
    const auto i = std::min<std::size_t>(static_cast<std::size_t>(t), kStops.size() - 2);
    const double f = t - double(i);
    const Rgb& a = kStops[i];
    const Rgb& b = kStops[i + 1];
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}

// Weighted brightness, green counting most, decides between white and black ink. The middle stop
// comes to about 0.44 and takes white; the fourth, about 0.62, takes black.
bool isDark(const Rgb& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b < 0.55; }

// Layout sizes in pixels: the context is unscaled when the panels are placed.
constexpr double kCell = 84.0;
constexpr double kPanelLeft = 78.0;   // room for Black's depth ticks and axis label
constexpr double kPanelTop = 96.0;    // the chart's title band and the panel title
constexpr double kPanelRight = 34.0;
constexpr double kPanelBottom = 74.0; // White's depth ticks and axis label
constexpr double kLegendWidth = 130.0;

// Draws in the colour the caller has set. The y is the middle of the inked height; alignX is the
// part of the width left of x, so 0.5 centres and 0 starts at x.
void text(cairo_t* cr, const std::string& s, double x, double y, double size, bool bold = false,
          double alignX = 0.5) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // Cairo places text by its baseline origin, so the bearings are taken off to position the ink
    // itself. With height 10 and y_bearing -10 the baseline lands at y + 5, and the ink spans y -
    // 5 to y + 5.
    cairo_move_to(cr, x - e.width * alignX - e.x_bearing, y - e.height / 2.0 - e.y_bearing);
    cairo_show_text(cr, s.c_str());
}

// Each share is rounded alone, so a pair's three panels need not add up to 100%: three equal
// thirds show 33% each.
std::string percent(double share) { return std::to_string(static_cast<int>(std::lround(share * 100.0))) + "%"; }

enum class Rate { White, Black, Draw };

int countOf(const PairTally& t, Rate rate) {
    switch (rate) {
        case Rate::White: return t.whiteWins;
        case Rate::Black: return t.blackWins;
        case Rate::Draw: break;
    }
    return t.draws;
}

void drawPanel(cairo_t* cr, const ResultsTable& table, Rate rate, const std::string& name,
               double left, double top) {
    // Both ends of a depth range count: depths 2 to 5 make 4 columns.
    const int columns = table.maxWhite - table.minWhite + 1;
    const int rows = table.maxBlack - table.minBlack + 1;
    const double width = columns * kCell;
    const double height = rows * kCell;

    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, name, left + width / 2.0, top - 22.0, 19.0, true);

    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            const double x = left + c * kCell;
            const double y = top + (rows - 1 - r) * kCell;  // Black's depth rises upwards
            // A pair absent from the table gives null and keeps the grey fill, which the colour
            // scale does not use, so it cannot pass for a rate of 0%.
            const PairTally* t = table.find(table.minWhite + c, table.minBlack + r);
            Rgb fill{0.86, 0.86, 0.86};
            if (t) fill = scaleColour(t->share(countOf(*t, rate)));
            cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
            cairo_rectangle(cr, x, y, kCell, kCell);
            cairo_fill(cr);
            if (t) {
                const double ink = isDark(fill) ? 1.0 : 0.0;
                cairo_set_source_rgb(cr, ink, ink, ink);
                text(cr, percent(t->share(countOf(*t, rate))), x + kCell / 2, y + kCell / 2 - 8, 18.0, true);
                text(cr, std::to_string(countOf(*t, rate)) + "/" + std::to_string(t->games),
                     x + kCell / 2, y + kCell / 2 + 16, 12.0);
            } else {
                cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
                text(cr, "no games", x + kCell / 2, y + kCell / 2, 11.0);
            }
        }
    }
    // Cell borders, then the frame.
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_set_line_width(cr, 1.5);
    // Starts at 1 because only inner borders are drawn here; the frame covers the outer edge.
    for (int c = 1; c < columns; ++c) {
        cairo_move_to(cr, left + c * kCell, top);
        cairo_line_to(cr, left + c * kCell, top + height);
    }
    for (int r = 1; r < rows; ++r) {
        cairo_move_to(cr, left, top + r * kCell);
        cairo_line_to(cr, left + width, top + r * kCell);
    }
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, left, top, width, height);
    cairo_stroke(cr);

    // Ticks and axis labels.
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    for (int c = 0; c < columns; ++c)
        text(cr, std::to_string(table.minWhite + c), left + (c + 0.5) * kCell, top + height + 16, 14.0);
    for (int r = 0; r < rows; ++r)
        text(cr, std::to_string(table.minBlack + r), left - 16, top + (rows - 1 - r + 0.5) * kCell, 14.0);
    text(cr, "White depth (plies)", left + width / 2, top + height + 46, 14.0);
    // The rotation makes the label read upwards. Save and restore confine it to this label;
    // otherwise the next panel would be drawn turned as well.
    cairo_save(cr);
    cairo_translate(cr, left - 46, top + height / 2);
    cairo_rotate(cr, -M_PI / 2.0);
    text(cr, "Black depth (plies)", 0, 0, 14.0);
    cairo_restore(cr);
}

void drawLegend(cairo_t* cr, double left, double top, double height) {
    constexpr double kBar = 24.0;
    for (int i = 0; i < static_cast<int>(height); ++i) {
        // The top strip is 100%, matching the ticks below, which also count down from the top.
        const Rgb c = scaleColour(1.0 - i / height);
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_rectangle(cr, left, top + i, kBar, 1.0);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, left, top, kBar, height);
    cairo_stroke(cr);
    for (int p = 0; p <= 100; p += 25) {
        const double y = top + height * (1.0 - p / 100.0);
        cairo_move_to(cr, left + kBar, y);
        cairo_line_to(cr, left + kBar + 5, y);
        cairo_stroke(cr);
        text(cr, std::to_string(p) + "%", left + kBar + 9, y, 12.0, false, 0.0);
    }
    text(cr, "share of the", left + kBar / 2 + 20, top - 34, 12.0);
    text(cr, "pair's games", left + kBar / 2 + 20, top - 18, 12.0);
    text(cr, "grey: no games", left + kBar / 2 + 20, top + height + 22, 11.0);
}

}  // namespace

std::optional<std::string> CannotDraw(const ResultsTable& table) {
    // Tested first, since without games there are no depths to measure.
    if (table.games == 0) return std::string("the file holds no result lines");
    const int columns = table.maxWhite - table.minWhite + 1;
    const int rows = table.maxBlack - table.minBlack + 1;
    // At the limit of 30 by 30 the picture is 8026 by 2690 pixels.
    if (columns > 30 || rows > 30)
        return "depths from " + std::to_string(table.minWhite) + " to " +
               std::to_string(table.maxWhite) + " (White) and " + std::to_string(table.minBlack) +
               " to " + std::to_string(table.maxBlack) + " (Black) span too many pairs to draw";
    return std::nullopt;
}

std::optional<std::string> WriteResultsChart(const ResultsTable& table, const std::string& title,
                                             const std::filesystem::path& png) {
    if (auto problem = CannotDraw(table)) return problem;
    const int columns = table.maxWhite - table.minWhite + 1;
    const int rows = table.maxBlack - table.minBlack + 1;

    const double panelWidth = kPanelLeft + columns * kCell + kPanelRight;
    // Four columns give panels of 78 + 336 + 34 = 448 and a picture 3 * 448 + 130 = 1474 wide.
    const double width = 3 * panelWidth + kLegendWidth;
    const double height = kPanelTop + rows * kCell + kPanelBottom;
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width), static_cast<int>(height)),
        &cairo_surface_destroy);
    // Declared after the surface, so it is destroyed before it.
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()),
                                                                     &cairo_destroy);
    cairo_t* cr = context.get();
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
    text(cr, title, width / 2.0, 26.0, 20.0, true);

    const char* names[] = {"White wins", "Black wins", "Draws"};
    const Rate rates[] = {Rate::White, Rate::Black, Rate::Draw};
    for (int i = 0; i < 3; ++i)
        drawPanel(cr, table, rates[i], names[i], i * panelWidth + kPanelLeft, kPanelTop);
    drawLegend(cr, 3 * panelWidth + 14, kPanelTop, rows * kCell);

    // A cairo context keeps its first error and ignores later drawing, so one test here covers
    // everything drawn above, a surface that could not be created included.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        return std::string("drawing failed: ") + cairo_status_to_string(cairo_status(cr));
    // Written beside the target and renamed over it, so a failed write leaves no half picture.
    std::filesystem::path partial = png;
    // Appends to the whole name, chart.png becoming chart.png.partial, so both paths share a
    // directory and the rename need not cross file systems.
    partial += ".partial";
    const cairo_status_t written = cairo_surface_write_to_png(surface.get(), partial.c_str());
    std::error_code ec;
    if (written != CAIRO_STATUS_SUCCESS) {
        std::filesystem::remove(partial, ec);
        return "cannot write " + engine::QuotedPath(png) + ": " + cairo_status_to_string(written);
    }
    std::filesystem::rename(partial, png, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        return "cannot write " + engine::QuotedPath(png) + ": " + ec.message();
    }
    return std::nullopt;
}

// Call only once no cairo objects are alive anywhere in the process. Cairo's caches go first
// because they can hold fontconfig objects, which FcFini then expects to be released.
void ReleaseChartFonts() {
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace c3d::modes
