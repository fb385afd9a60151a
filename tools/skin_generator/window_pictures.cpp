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
            // Hover lights the button, pressing darkens it below its rest: the two never look alike.
            if (s != State::Normal) {
                rounded_rect(c.cr(), 2, 1, 28, 22, radius_regular);
                if (closes) fill(c.cr(), s == State::Hot ? danger : danger.mix(rgb(0), 0.4));
                else fill(c.cr(), s == State::Hot ? white.with_alpha(0.2) : rgb(0).with_alpha(0.3));
            }
            draw_caption_glyph(c.cr(), kind.glyph, closes && s != State::Normal ? white : on_dark(s));
            add_picture(out, std::string("\\win\\02\\skin_") + kind.name + "_00" + std::to_string(number++) + ".png",
                        c);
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
        set_colour(cr, accent_in(s).with_alpha(0.18));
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
            add_picture(out, "\\win\\单选框_" + suffix, radio);

            Canvas box(16, 16);
            rounded_rect(box.cr(), 1.25, 1.25, 13.5, 13.5, radius_small + 0.5);
            paint_option_frame(box.cr(), s, checked);
            if (checked) draw_glyph(box.cr(), Glyph::Check, 1, 1, 14, {white, 1.8});
            add_picture(out, "\\win\\选择框_" + suffix, box);
        }
    }
}

void add_scroll_bar_pictures(SkinPictures& out) {
    for (bool horizontal : {true, false}) {
        const std::string orientation = horizontal ? "横向" : "纵向";
        for (State s : kStates) {
            const std::string state = state_word(s);
            // Rest and hover are shades of white; pressed turns to the dark accent, as every pressed part does.
            const Rgba part = s == State::Normal ? white.with_alpha(0.35)
                              : s == State::Hot  ? white.with_alpha(0.6)
                                                 : accent_dark.with_alpha(0.85);
            for (bool increase : {false, true}) {
                Canvas c(12, 12);
                if (s != State::Normal) {
                    rounded_rect(c.cr(), 0, 0, 12, 12, radius_small);
                    fill(c.cr(), s == State::Hot ? white.with_alpha(0.14) : accent_dark.with_alpha(0.35));
                }
                // The chevron points where the button moves the view.
                cairo_save(c.cr());
                cairo_translate(c.cr(), 6, 6);
                const double turn = horizontal ? (increase ? 0 : M_PI) : (increase ? M_PI / 2 : -M_PI / 2);
                cairo_rotate(c.cr(), turn);
                const Rgba arrow = s == State::Normal ? on_dark_rest : s == State::Hot ? on_dark_hover : on_dark_pressed;
                draw_glyph(c.cr(), Glyph::ChevronRight, -8, -8, 16, {arrow, 1.75});
                cairo_restore(c.cr());
                add_picture(out, "\\win\\滚动条_" + orientation + (increase ? "_增加按钮_" : "_减少按钮_") + state, c);
            }
            const int w = horizontal ? 32 : 12, h = horizontal ? 12 : 32;
            Canvas body(w, h);
            rounded_rect(body.cr(), 2, 2, w - 4, h - 4, 4);
            fill(body.cr(), part);
            add_picture(out, "\\win\\滚动条_" + orientation + "_滚动条体_" + state, body);
        }
    }
}

// The message box: a light card with rounded corners, a hairline border and the
// dark title band the box lays its title and close button on (7, 6, 363, 42).
void add_message_box_pictures(SkinPictures& out) {
    constexpr double w = 378, h = 186;
    Canvas back(static_cast<int>(w), static_cast<int>(h));
    cairo_t* cr = back.cr();
    rounded_rect(cr, 0.5, 0.5, w - 1, h - 1, 8);
    fill_vertical(cr, 0, rgb(0xFBFBFC), h, rgb(0xF1F2F5));
    rounded_rect(cr, 0.5, 0.5, w - 1, h - 1, 8);
    stroke(cr, rgb(0xC9CCD4), 1);
    rounded_rect(cr, 7, 6, w - 15, 42, 5);
    cairo_rectangle(cr, 7, 38, w - 15, 10);
    fill(cr, message_band);
    cairo_rectangle(cr, 7, 48, w - 15, 2);
    fill(cr, accent);  // the accent underline below the band
    cairo_move_to(cr, 16, 130.5);
    cairo_line_to(cr, w - 16, 130.5);
    stroke(cr, rgb(0xE2E4EA), 1);  // sets the buttons apart from the message
    add_picture(out, "\\message\\back.png", back);

    // The close button sits on the dark band: a clear white cross at rest, a red disc when hovered.
    Canvas close_rest(23, 23);
    draw_glyph_centred(close_rest.cr(), Glyph::Close, 23, 23, 18, {white.with_alpha(0.9), 2});
    add_picture(out, "\\message\\close_01.png", close_rest);
    Canvas close_hover(23, 23);
    circle(close_hover.cr(), 11.5, 11.5, 10.5);
    fill(close_hover.cr(), danger);
    draw_glyph_centred(close_hover.cr(), Glyph::Close, 23, 23, 18, {white, 2});
    add_picture(out, "\\message\\close_02.png", close_hover);

    // Message-box icons, named by their icon numbers: flat, a white mark on the
    // accent, told apart by shape (disc, ring, triangle).
    struct Icon {
        int number;
        Glyph mark;
        enum Shape { Disc, Ring, Triangle } shape;
        Rgba colour;
    };
    constexpr Icon icons[] = {{16, Glyph::Close, Icon::Disc, accent_dark},
                              {32, Glyph::QuestionMark, Icon::Ring, accent},
                              {48, Glyph::ExclamationMark, Icon::Triangle, accent},
                              {64, Glyph::InfoMark, Icon::Disc, accent}};
    for (const Icon& icon : icons) {
        Canvas c(40, 40);
        cr = c.cr();
        switch (icon.shape) {
        case Icon::Triangle:
            cairo_move_to(cr, 20, 5);
            cairo_line_to(cr, 36.5, 34.5);
            cairo_line_to(cr, 3.5, 34.5);
            cairo_close_path(cr);
            set_colour(cr, icon.colour);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, 5);
            cairo_stroke_preserve(cr);
            cairo_fill(cr);
            draw_glyph(cr, icon.mark, 8, 10, 24, {white, 3});
            break;
        case Icon::Ring:
            circle(cr, 20, 20, 17);
            stroke(cr, icon.colour, 3);
            draw_glyph_centred(cr, icon.mark, 40, 40, 28, {icon.colour, 3});
            break;
        case Icon::Disc:
            circle(cr, 20, 20, 18);
            fill(cr, icon.colour);
            draw_glyph_centred(cr, icon.mark, 40, 40, icon.mark == Glyph::Close ? 26 : 28, {white, 3});
            break;
        }
        add_picture(out, "\\win\\" + std::to_string(icon.number) + ".png", c);
    }
}

void add_volume_icons(SkinPictures& out) {
    constexpr Glyph levels[] = {Glyph::SpeakerMuted, Glyph::SpeakerLow, Glyph::SpeakerHigh};
    for (int level = 0; level < 3; ++level) {
        Canvas c(29, 26);
        draw_glyph_centred(c.cr(), levels[level], 29, 26, 22, {on_dark_rest, stroke_regular});
        add_picture(out, "\\win\\Voice" + std::to_string(level) + ".png", c);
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
