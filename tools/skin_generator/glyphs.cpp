#include "glyphs.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "canvas.h"

namespace skin {
namespace {

// Drawing in grid units: strokes keep their width in pixels.
class Pen {
public:
    Pen(cairo_t* cr, const Ink& ink, double scale) : cr_(cr), ink_(ink), width_(ink.stroke_px / scale) {}

    cairo_t* cr() const { return cr_; }
    void polyline(std::initializer_list<std::pair<double, double>> points) {
        bool first = true;
        for (auto [x, y] : points) {
            if (first) cairo_move_to(cr_, x, y); else cairo_line_to(cr_, x, y);
            first = false;
        }
    }
    void line(double x1, double y1, double x2, double y2) { polyline({{x1, y1}, {x2, y2}}); }
    void stroke(double width_factor = 1.0) { skin::stroke(cr_, ink_.colour, width_ * width_factor); }
    void fill() { skin::fill(cr_, ink_.colour); }
    // Filled with rounded corners: the outline is stroked in the same colour.
    void fill_round(double corner = 1.0) {
        set_colour(cr_, ink_.colour);
        cairo_fill_preserve(cr_);
        skin::stroke(cr_, ink_.colour, corner);
    }
    void dot(double x, double y, double r) {
        circle(cr_, x, y, r);
        fill();
    }
    void ring(double x, double y, double r) {
        circle(cr_, x, y, r);
        stroke();
    }
    void arc(double x, double y, double r, double from_deg, double to_deg) {
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, x, y, r, from_deg * deg, to_deg * deg);
    }
    // A small open arrowhead whose tip is at (x, y), pointing along angle_deg.
    void arrowhead(double x, double y, double angle_deg, double length = 3.2) {
        const double a = angle_deg * deg;
        polyline({{x - length * std::cos(a - 45 * deg), y - length * std::sin(a - 45 * deg)},
                  {x, y},
                  {x - length * std::cos(a + 45 * deg), y - length * std::sin(a + 45 * deg)}});
    }

private:
    cairo_t* cr_;
    Ink ink_;
    double width_;
};

void heart_path(cairo_t* cr) {
    cairo_move_to(cr, 12, 20);
    cairo_curve_to(cr, 12, 20, 3.5, 14.8, 3.5, 9.2);
    cairo_curve_to(cr, 3.5, 6.5, 5.6, 4.5, 8.1, 4.5);
    cairo_curve_to(cr, 9.8, 4.5, 11.2, 5.4, 12, 6.9);
    cairo_curve_to(cr, 12.8, 5.4, 14.2, 4.5, 15.9, 4.5);
    cairo_curve_to(cr, 18.4, 4.5, 20.5, 6.5, 20.5, 9.2);
    cairo_curve_to(cr, 20.5, 14.8, 12, 20, 12, 20);
    cairo_close_path(cr);
}

void loop_path(Pen& p) {
    p.polyline({{4.5, 13}, {4.5, 10.5}});
    cairo_curve_to(p.cr(), 4.5, 8.5, 5.8, 7.2, 7.8, 7.2);
    cairo_line_to(p.cr(), 18.5, 7.2);
    p.arrowhead(18.5, 7.2, 0);
    p.polyline({{19.5, 11}, {19.5, 13.5}});
    cairo_curve_to(p.cr(), 19.5, 15.5, 18.2, 16.8, 16.2, 16.8);
    cairo_line_to(p.cr(), 5.5, 16.8);
    p.arrowhead(5.5, 16.8, 180);
    p.stroke();
}

void speaker_body(Pen& p) {
    p.polyline({{4, 9.5}, {7.2, 9.5}, {11.5, 5.5}, {11.5, 18.5}, {7.2, 14.5}, {4, 14.5}});
    cairo_close_path(p.cr());
    p.fill_round(1.6);
}

void draw_in_grid(cairo_t* cr, Glyph glyph, Pen& p) {
    switch (glyph) {
    case Glyph::Play:
        p.polyline({{8.5, 5.5}, {18.5, 12}, {8.5, 18.5}});
        cairo_close_path(cr);
        p.fill_round(2.2);
        break;
    case Glyph::Pause:
        rounded_rect(cr, 7, 5.5, 3.6, 13, 1.3);
        rounded_rect(cr, 13.4, 5.5, 3.6, 13, 1.3);
        p.fill();
        break;
    case Glyph::Previous:
        rounded_rect(cr, 5, 6, 2.8, 12, 1.2);
        p.fill();
        p.polyline({{18.5, 6.5}, {18.5, 17.5}, {9.8, 12}});
        cairo_close_path(cr);
        p.fill_round(2);
        break;
    case Glyph::Next:
        rounded_rect(cr, 16.2, 6, 2.8, 12, 1.2);
        p.fill();
        p.polyline({{5.5, 6.5}, {5.5, 17.5}, {14.2, 12}});
        cairo_close_path(cr);
        p.fill_round(2);
        break;
    case Glyph::Heart:
        heart_path(cr);
        p.stroke();
        break;
    case Glyph::HeartFilled:
        heart_path(cr);
        p.fill_round(1);
        break;
    case Glyph::Download:
        p.line(12, 4, 12, 14.5);
        p.polyline({{7.5, 10.5}, {12, 15}, {16.5, 10.5}});
        p.polyline({{4.5, 15.5}, {4.5, 19.5}, {19.5, 19.5}, {19.5, 15.5}});
        p.stroke();
        break;
    case Glyph::Close:
        p.line(6.5, 6.5, 17.5, 17.5);
        p.line(17.5, 6.5, 6.5, 17.5);
        p.stroke();
        break;
    case Glyph::Plus:
        p.line(12, 6, 12, 18);
        p.line(6, 12, 18, 12);
        p.stroke();
        break;
    case Glyph::ChevronDown:
        p.polyline({{7, 9.5}, {12, 14.5}, {17, 9.5}});
        p.stroke();
        break;
    case Glyph::ChevronRight:
        p.polyline({{9.5, 7}, {14.5, 12}, {9.5, 17}});
        p.stroke();
        break;
    case Glyph::Dots:
        p.dot(5.5, 12, 2);
        p.dot(12, 12, 2);
        p.dot(18.5, 12, 2);
        break;
    case Glyph::Search:
        circle(cr, 10.5, 10.5, 6.2);
        p.line(15.2, 15.2, 20, 20);
        p.stroke();
        break;
    case Glyph::Folder:
        cairo_move_to(cr, 3.5, 18);
        p.polyline({{3.5, 18}, {3.5, 6.5}});
        cairo_curve_to(cr, 3.5, 5.6, 4.1, 5, 5, 5);
        p.polyline({{5, 5}, {9.3, 5}, {11.3, 7.5}, {19, 7.5}});
        cairo_curve_to(cr, 19.9, 7.5, 20.5, 8.1, 20.5, 9);
        p.polyline({{20.5, 9}, {20.5, 18}});
        cairo_curve_to(cr, 20.5, 18.9, 19.9, 19.5, 19, 19.5);
        p.polyline({{19, 19.5}, {5, 19.5}});
        cairo_curve_to(cr, 4.1, 19.5, 3.5, 18.9, 3.5, 18);
        cairo_close_path(cr);
        p.line(3.5, 10.5, 20.5, 10.5);
        p.stroke();
        break;
    case Glyph::Share:
        circle(cr, 17.5, 5.5, 2.6);
        circle(cr, 6.5, 12, 2.6);
        circle(cr, 17.5, 18.5, 2.6);
        p.line(8.8, 10.7, 15.2, 6.8);
        p.line(8.8, 13.3, 15.2, 17.2);
        p.stroke();
        break;
    case Glyph::Gear: {
        bool first = true;
        for (int k = 0; k < 8; ++k) {
            const double a = k * 45.0;
            for (auto [offset, radius] : {std::pair{-22.5, 7.0}, {-13.0, 7.0}, {-8.0, 9.6}, {8.0, 9.6}, {13.0, 7.0}}) {
                const double x = 12 + radius * std::cos((a + offset) * deg);
                const double y = 12 + radius * std::sin((a + offset) * deg);
                if (first) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
                first = false;
            }
        }
        cairo_close_path(cr);
        circle(cr, 12, 12, 3);
        p.stroke();
        break;
    }
    case Glyph::Power:
        p.arc(12, 13, 7.5, -50, 230);
        p.line(12, 3.5, 12, 11.5);
        p.stroke();
        break;
    case Glyph::Lock:
        rounded_rect(cr, 5, 10.5, 14, 10, 2.2);
        p.polyline({{8, 10.5}, {8, 8}});
        cairo_arc(cr, 12, 8, 4, M_PI, 2 * M_PI);
        cairo_line_to(cr, 16, 10.5);
        p.stroke();
        p.dot(12, 15.5, 1.4);
        break;
    case Glyph::Check:
        p.polyline({{5, 12.5}, {10, 17.2}, {19, 7}});
        p.stroke();
        break;
    case Glyph::Lyrics:
        p.line(3.5, 6, 14, 6);
        p.line(3.5, 11, 11, 11);
        p.line(3.5, 16, 9, 16);
        p.line(18, 6.5, 18, 16.5);
        p.line(18, 6.5, 21, 8);
        p.stroke();
        p.dot(15.7, 17, 2.5);
        break;
    case Glyph::Refresh: {
        p.arc(12, 12, 7.5, -165, -25);
        p.stroke();
        p.arrowhead(12 + 7.5 * std::cos(-25 * deg), 12 + 7.5 * std::sin(-25 * deg), 65);
        p.arc(12, 12, 7.5, 15, 155);
        p.stroke();
        p.arrowhead(12 + 7.5 * std::cos(155 * deg), 12 + 7.5 * std::sin(155 * deg), 245);
        p.stroke();
        break;
    }
    case Glyph::QuestionMark:
        cairo_move_to(cr, 8.6, 9.2);
        cairo_curve_to(cr, 8.6, 7, 10.2, 5.6, 12.1, 5.6);
        cairo_curve_to(cr, 14, 5.6, 15.6, 6.9, 15.6, 8.8);
        cairo_curve_to(cr, 15.6, 11.4, 12.1, 11.6, 12.1, 14.2);
        p.stroke();
        p.dot(12.1, 18.1, 1.5);
        break;
    case Glyph::InfoMark:
        p.line(12, 10.8, 12, 18);
        p.stroke();
        p.dot(12, 6.6, 1.5);
        break;
    case Glyph::ExclamationMark:
        p.line(12, 6, 12, 13.5);
        p.stroke();
        p.dot(12, 17.6, 1.5);
        break;
    case Glyph::ListLoop:
        loop_path(p);
        break;
    case Glyph::RepeatOne:
        loop_path(p);
        p.polyline({{10.6, 11}, {12.3, 9.7}, {12.3, 14.3}});
        p.stroke(0.8);
        break;
    case Glyph::Shuffle:
        cairo_move_to(cr, 4, 7.5);
        cairo_line_to(cr, 6.5, 7.5);
        cairo_curve_to(cr, 10.5, 7.5, 12.5, 16.5, 16.5, 16.5);
        cairo_line_to(cr, 19.5, 16.5);
        p.arrowhead(19.5, 16.5, 0);
        cairo_move_to(cr, 4, 16.5);
        cairo_line_to(cr, 6.5, 16.5);
        cairo_curve_to(cr, 10.5, 16.5, 12.5, 7.5, 16.5, 7.5);
        cairo_line_to(cr, 19.5, 7.5);
        p.arrowhead(19.5, 7.5, 0);
        p.stroke();
        break;
    case Glyph::Sequence:
        p.line(4, 6.5, 13.5, 6.5);
        p.line(4, 12, 13.5, 12);
        p.line(4, 17.5, 10.5, 17.5);
        p.line(18, 5.5, 18, 18.5);
        p.arrowhead(18, 18.5, 90);
        p.stroke();
        break;
    case Glyph::PlayOnce:
        p.line(4, 12, 15.5, 12);
        p.arrowhead(15.5, 12, 0, 4);
        p.line(19.5, 6.5, 19.5, 17.5);
        p.stroke();
        break;
    case Glyph::Speaker:
        speaker_body(p);
        break;
    case Glyph::SpeakerLow:
        speaker_body(p);
        p.arc(12.5, 12, 4, -42, 42);
        p.stroke();
        break;
    case Glyph::SpeakerHigh:
        speaker_body(p);
        p.arc(12.5, 12, 4, -42, 42);
        p.arc(12.5, 12, 7.8, -48, 48);
        p.stroke();
        break;
    case Glyph::SpeakerMuted:
        speaker_body(p);
        p.line(15.5, 9.5, 20.5, 14.5);
        p.line(20.5, 9.5, 15.5, 14.5);
        p.stroke();
        break;
    case Glyph::Notes:
        p.line(9.5, 17, 9.5, 6.5);
        p.line(19.5, 15, 19.5, 4.5);
        p.stroke();
        p.polyline({{9.5, 6.5}, {19.5, 4.5}});
        p.stroke(1.6);
        p.dot(7, 17.3, 2.7);
        p.dot(17, 15.3, 2.7);
        break;
    case Glyph::Cloud:
        cairo_move_to(cr, 7, 18.5);
        cairo_line_to(cr, 17.3, 18.5);
        cairo_curve_to(cr, 19.8, 18.5, 21.5, 16.7, 21.5, 14.5);
        cairo_curve_to(cr, 21.5, 12.3, 19.8, 10.6, 17.7, 10.5);
        cairo_curve_to(cr, 17, 7.6, 14.6, 5.5, 11.7, 5.5);
        cairo_curve_to(cr, 8.4, 5.5, 5.8, 8, 5.6, 11.2);
        cairo_curve_to(cr, 3.8, 11.8, 2.5, 13.4, 2.5, 15.2);
        cairo_curve_to(cr, 2.5, 17.1, 4.5, 18.5, 7, 18.5);
        cairo_close_path(cr);
        p.stroke();
        break;
    case Glyph::Radio:
        p.arc(12, 12, 5, -40, 40);
        p.arc(12, 12, 8.5, -42, 42);
        p.arc(12, 12, 5, 140, 220);
        p.arc(12, 12, 8.5, 138, 222);
        p.stroke();
        p.dot(12, 12, 2.2);
        break;
    case Glyph::Globe:
        circle(cr, 12, 12, 8.5);
        p.line(3.5, 12, 20.5, 12);
        cairo_save(cr);
        cairo_translate(cr, 12, 12);
        cairo_scale(cr, 0.45, 1);
        circle(cr, 0, 0, 8.5);
        cairo_restore(cr);
        p.stroke();
        break;
    case Glyph::Palette:
        cairo_move_to(cr, 12, 3.5);
        cairo_curve_to(cr, 7.3, 3.5, 3.5, 7.3, 3.5, 12);
        cairo_curve_to(cr, 3.5, 16.7, 7.3, 20.5, 12, 20.5);
        cairo_curve_to(cr, 13.1, 20.5, 13.8, 19.8, 13.8, 18.8);
        cairo_curve_to(cr, 13.8, 18.2, 13.5, 17.8, 13.2, 17.4);
        cairo_curve_to(cr, 12.9, 17, 12.7, 16.5, 12.7, 16);
        cairo_curve_to(cr, 12.7, 15, 13.5, 14.2, 14.5, 14.2);
        cairo_line_to(cr, 16.6, 14.2);
        cairo_curve_to(cr, 18.8, 14.2, 20.5, 12.5, 20.5, 10.3);
        cairo_curve_to(cr, 20.5, 6.5, 16.7, 3.5, 12, 3.5);
        cairo_close_path(cr);
        p.stroke();
        p.dot(7.6, 11.2, 1.4);
        p.dot(9.6, 7.4, 1.4);
        p.dot(14, 6.8, 1.4);
        p.dot(17, 9.6, 1.4);
        break;
    case Glyph::Sliders:
        p.line(6, 4, 6, 20);
        p.line(12, 4, 12, 20);
        p.line(18, 4, 18, 20);
        p.stroke();
        p.dot(6, 14.5, 2.6);
        p.dot(12, 8.5, 2.6);
        p.dot(18, 15.5, 2.6);
        break;
    case Glyph::Locate:
        circle(cr, 12, 12, 6.5);
        p.line(12, 2.5, 12, 5.5);
        p.line(12, 18.5, 12, 21.5);
        p.line(2.5, 12, 5.5, 12);
        p.line(18.5, 12, 21.5, 12);
        p.stroke();
        p.dot(12, 12, 2.3);
        break;
    case Glyph::ScanMusic:
        circle(cr, 10.5, 10.5, 7);
        p.line(15.8, 15.8, 20.5, 20.5);
        p.stroke();
        p.line(11.8, 7, 11.8, 12.2);
        p.stroke(0.75);
        p.dot(10.1, 12.6, 1.9);
        break;
    case Glyph::AddMusic:
        p.line(10, 16.5, 10, 4.5);
        p.line(10, 4.5, 15, 6.5);
        p.stroke();
        p.dot(7.3, 16.8, 2.8);
        p.line(18, 13, 18, 21);
        p.line(14, 17, 22, 17);
        p.stroke();
        break;
    }
}

}  // namespace

void draw_glyph(cairo_t* cr, Glyph glyph, double x, double y, double size, const Ink& ink) {
    const double scale = size / 24.0;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    Pen pen(cr, ink, scale);
    draw_in_grid(cr, glyph, pen);
    cairo_restore(cr);
}

void draw_glyph_centred(cairo_t* cr, Glyph glyph, double w, double h, double size, const Ink& ink) {
    draw_glyph(cr, glyph, (w - size) / 2, (h - size) / 2, size, ink);
}

}  // namespace skin
