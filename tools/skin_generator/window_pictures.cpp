// Caption buttons, the shared control pictures, the message box and the
// volume icons.
#include <cmath>

#include "canvas.h"
#include "glyphs.h"
#include "skin_pictures.h"

namespace skin {
namespace {

enum class State { Normal, Hot, Pressed };
constexpr State kStates[] = {State::Normal, State::Hot, State::Pressed};

Rgba on_dark(State s) {
    return s == State::Normal ? on_dark_rest : s == State::Hot ? on_dark_hover : on_dark_pressed;
}
Rgba accent_in(State s) { return s == State::Normal ? accent : s == State::Hot ? accent_light : accent_dark; }

void add(SkinPictures& out, std::string name, const Canvas& canvas) { out.push_back({std::move(name), canvas.png()}); }

enum class CaptionGlyph { Close, Menu, Minimise, Maximise, Restore };

// Caption glyphs are about 10 pixels large: drawn with 1-pixel strokes on the
// pixel grid so they stay sharp, as window chrome should.
void draw_caption_glyph(cairo_t* cr, CaptionGlyph glyph, const Rgba& colour) {
    cairo_save(cr);
    set_colour(cr, colour);
    cairo_set_line_width(cr, stroke_fine);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    switch (glyph) {
    case CaptionGlyph::Close:
        cairo_set_line_width(cr, 1.25);
        cairo_move_to(cr, 11.5, 7.5);
        cairo_line_to(cr, 20.5, 16.5);
        cairo_move_to(cr, 20.5, 7.5);
        cairo_line_to(cr, 11.5, 16.5);
        break;
    case CaptionGlyph::Menu:
        for (double y : {8.5, 12.5, 16.5}) {
            cairo_move_to(cr, 11.5, y);
            cairo_line_to(cr, 20.5, y);
        }
        break;
    case CaptionGlyph::Minimise:
        cairo_move_to(cr, 11.5, 12.5);
        cairo_line_to(cr, 20.5, 12.5);
        break;
    case CaptionGlyph::Maximise:
        rounded_rect(cr, 11.5, 7.5, 9, 9, 1.5);
        break;
    case CaptionGlyph::Restore:
        rounded_rect(cr, 11.5, 9.5, 7, 7, 1.5);
        cairo_move_to(cr, 13.5, 9.5);
        cairo_line_to(cr, 13.5, 7.5);
        cairo_line_to(cr, 20.5, 7.5);
        cairo_line_to(cr, 20.5, 14.5);
        cairo_line_to(cr, 18.5, 14.5);
        break;
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void add_caption_buttons(SkinPictures& out) {
    struct Kind {
        const char* name;
        CaptionGlyph glyph;
    };
    constexpr Kind kinds[] = {{"close", CaptionGlyph::Close},
                              {"Setting", CaptionGlyph::Menu},
                              {"min", CaptionGlyph::Minimise},
                              {"max", CaptionGlyph::Maximise},
                              {"reduction", CaptionGlyph::Restore}};
    for (const Kind& kind : kinds) {
        const bool closes = kind.glyph == CaptionGlyph::Close;
        int number = 1;
        for (State s : kStates) {
            Canvas c(32, 24);
            if (s != State::Normal) {
                rounded_rect(c.cr(), 2, 1, 28, 22, radius_regular);
                if (closes) fill(c.cr(), s == State::Hot ? danger : danger.mix(rgb(0), 0.2));
                else fill(c.cr(), white.with_alpha(s == State::Hot ? 0.16 : 0.08));
            }
            draw_caption_glyph(c.cr(), kind.glyph, closes && s != State::Normal ? white : on_dark(s));
            add(out, std::string("\\win\\02\\skin_") + kind.name + "_00" + std::to_string(number++) + ".png", c);
        }
    }
}

const char* state_word(State s) { return s == State::Normal ? "正常" : s == State::Hot ? "点燃" : "按下"; }

// The current path as a radio or check box frame: filled with the accent when
// checked, else an outline tinted by the state.
void paint_option_frame(cairo_t* cr, State s, bool checked) {
    if (checked) {
        fill(cr, accent_in(s));
        return;
    }
    if (s != State::Normal) {
        set_colour(cr, accent.with_alpha(s == State::Hot ? 0.14 : 0.28));
        cairo_fill_preserve(cr);
    }
    stroke(cr, s == State::Normal ? on_dark_rest.with_alpha(0.6) : accent_in(s), stroke_small);
}

void add_radio_and_check_boxes(SkinPictures& out) {
    for (State s : kStates) {
        for (bool checked : {false, true}) {
            const std::string suffix = std::string(state_word(s)) + "_" + (checked ? "选中" : "正常");
            Canvas radio(16, 16);
            circle(radio.cr(), 8, 8, 6.75);
            paint_option_frame(radio.cr(), s, checked);
            if (checked) {
                circle(radio.cr(), 8, 8, 2.75);
                fill(radio.cr(), white);
            }
            add(out, "\\win\\单选框_" + suffix, radio);

            Canvas box(16, 16);
            rounded_rect(box.cr(), 1.25, 1.25, 13.5, 13.5, radius_small + 0.5);
            paint_option_frame(box.cr(), s, checked);
            if (checked) draw_glyph(box.cr(), Glyph::Check, 1, 1, 14, {white, 1.8});
            add(out, "\\win\\选择框_" + suffix, box);
        }
    }
}

void add_scroll_bar_pictures(SkinPictures& out) {
    for (bool horizontal : {true, false}) {
        const std::string orientation = horizontal ? "横向" : "纵向";
        for (State s : kStates) {
            const std::string state = state_word(s);
            const double alpha = s == State::Normal ? 0.35 : s == State::Hot ? 0.6 : 0.75;
            for (bool increase : {false, true}) {
                Canvas c(12, 12);
                if (s != State::Normal) {
                    rounded_rect(c.cr(), 0, 0, 12, 12, radius_small);
                    fill(c.cr(), white.with_alpha(s == State::Hot ? 0.1 : 0.18));
                }
                // The chevron points where the button moves the view.
                cairo_save(c.cr());
                cairo_translate(c.cr(), 6, 6);
                const double turn = horizontal ? (increase ? 0 : M_PI) : (increase ? M_PI / 2 : -M_PI / 2);
                cairo_rotate(c.cr(), turn);
                draw_glyph(c.cr(), Glyph::ChevronRight, -6, -6, 12, {white.with_alpha(alpha + 0.2), stroke_small});
                cairo_restore(c.cr());
                add(out, "\\win\\滚动条_" + orientation + (increase ? "_增加按钮_" : "_减少按钮_") + state, c);
            }
            const int w = horizontal ? 32 : 12, h = horizontal ? 12 : 32;
            Canvas body(w, h);
            rounded_rect(body.cr(), 2, 2, w - 4, h - 4, 4);
            fill(body.cr(), white.with_alpha(alpha));
            add(out, "\\win\\滚动条_" + orientation + "_滚动条体_" + state, body);
        }
    }
}

void add_message_box_pictures(SkinPictures& out) {
    Canvas back(378, 186);
    cairo_t* cr = back.cr();
    cairo_rectangle(cr, 0, 0, 378, 186);
    fill_vertical(cr, 0, rgb(0xFBFBFD), 186, rgb(0xF0F2F6));
    // A faint accent glow in the lower corner keeps the light card from looking bare.
    cairo_rectangle(cr, 0, 0, 378, 186);
    fill_radial(cr, 378, 186, 170, accent.with_alpha(0.08), accent.with_alpha(0));
    cairo_rectangle(cr, 0.5, 0.5, 377, 185);
    stroke(cr, rgb(0xDADDE4), 1);
    add(out, "\\message\\back.png", back);

    Canvas close_rest(23, 23);
    draw_glyph_centred(close_rest.cr(), Glyph::Close, 23, 23, 18, {on_dark_rest, stroke_small});
    add(out, "\\message\\close_01.png", close_rest);
    Canvas close_hover(23, 23);
    circle(close_hover.cr(), 11.5, 11.5, 10.5);
    fill(close_hover.cr(), danger);
    draw_glyph_centred(close_hover.cr(), Glyph::Close, 23, 23, 18, {white, stroke_small});
    add(out, "\\message\\close_02.png", close_hover);

    // Message-box icons, named by their Windows icon numbers.
    struct Icon {
        int number;
        Rgba colour;
        Glyph mark;
        bool triangle;
    };
    constexpr Icon icons[] = {{16, danger, Glyph::Close, false},
                              {32, info, Glyph::QuestionMark, false},
                              {48, warning, Glyph::ExclamationMark, true},
                              {64, info, Glyph::InfoMark, false}};
    for (const Icon& icon : icons) {
        Canvas c(40, 40);
        cr = c.cr();
        if (icon.triangle) {
            cairo_move_to(cr, 20, 4.5);
            cairo_line_to(cr, 37, 34.5);
            cairo_line_to(cr, 3, 34.5);
            cairo_close_path(cr);
            set_colour(cr, icon.colour);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, 5);
            cairo_stroke_preserve(cr);
            fill_vertical(cr, 4, icon.colour.mix(white, 0.15), 36, icon.colour.mix(rgb(0), 0.08));
            draw_glyph(cr, icon.mark, 8, 10, 24, {white, 3});
        } else {
            circle(cr, 20, 20, 18);
            fill_vertical(cr, 2, icon.colour.mix(white, 0.15), 38, icon.colour.mix(rgb(0), 0.1));
            draw_glyph_centred(cr, icon.mark, 40, 40, icon.mark == Glyph::Close ? 26 : 28, {white, 3});
        }
        add(out, "\\win\\" + std::to_string(icon.number) + ".png", c);
    }
}

void add_volume_icons(SkinPictures& out) {
    constexpr Glyph levels[] = {Glyph::SpeakerMuted, Glyph::SpeakerLow, Glyph::SpeakerHigh};
    for (int level = 0; level < 3; ++level) {
        Canvas c(29, 26);
        draw_glyph_centred(c.cr(), levels[level], 29, 26, 22, {on_dark_rest, stroke_regular});
        add(out, "\\win\\Voice" + std::to_string(level) + ".png", c);
    }
}

}  // namespace

void add_window_pictures(SkinPictures& out) {
    add_caption_buttons(out);
    add_radio_and_check_boxes(out);
    add_scroll_bar_pictures(out);
    add_message_box_pictures(out);
    add_volume_icons(out);
}

}  // namespace skin
