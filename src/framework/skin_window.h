// SkinWindow: the frameless top-level window of the toolkit and the host of
// every widget. It owns the platform window, its back buffer (composed: what
// the screen shows), the backdrop (the chrome alone, for widgets to restore
// from), its chrome (background colour or picture, glow border, title, caption
// buttons) and its show and hide transitions. The application attaches its
// behaviour through hooks instead of deriving.
//
// Not copyable: the platform window and the buffers have one owner.
// UI thread only; worker threads reach a window through the blocking
// repaint message (repaint_message()) alone.
#pragma once

#include "framework/back_buffer.h"
#include "framework/border_zone.h"
#include "framework/caption_buttons.h"
#include "framework/changed_areas.h"
#include "framework/cursors.h"
#include "framework/image.h"
#include "framework/node.h"
#include "framework/text_style.h"
#include "framework/window_transition.h"
#include "framework/value_records.h"
#include "framework/wide_text.h"
#include "framework/window_backdrop.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Bit 1 centres the window; 2, 4, 8, 64, 128 choose caption buttons;
// 16 keeps it off the taskbar; 32 is accepted and ignored.
using WindowStyleBits = int32_t;

// A non-zero answer means handled, with `result` as the message result.
using MessageHook = std::function<int32_t(int32_t window, uint32_t message, uintptr_t wparam, intptr_t lparam,
                                          intptr_t& result)>;
// Non-zero vetoes the button's action.
using CaptionHook = std::function<int32_t(int32_t window, CaptionButtonType type)>;
using TransitionDone = std::function<void(int32_t window)>;

// A shown widget of a window as composing meets them: in paint order, with
// what choosing the widgets of an area reads.
struct PaintOrderEntry {
    Rect visible_rect;
    Node* widget = nullptr;
    Handle handle = 0;
    size_t after_subtree = 0;  // the index of the first entry past its subtree
};

// A window's shown widgets as of tree_generation() == `generation`; 0:
// never walked.
struct PaintOrder {
    uint64_t generation = 0;
    std::vector<PaintOrderEntry> entries;
};

// Everything create takes; omitted fields take their defaults.
struct SkinWindowOptions {
    std::optional<FontSpec> title_font = std::nullopt;
    WideText title = {};
    std::optional<Rect> rect = std::nullopt;              // 380 x 250 at 0, 0 when omitted
    std::optional<WindowStyleBits> style = std::nullopt;  // default_window_style()
    std::string picture_bytes = {};                       // background picture file
    ColourValue background_colour = 0;
    int32_t background_style = 0;              // bit 1: picture at its own size with a fade
    bool hide_title = false;
    int32_t frame = 0;                         // 1: inner frame line and clip; 0: dark veil
    int32_t caption_reserve = 0;               // 0 means 150
    std::optional<int32_t> caption_drag = std::nullopt;  // 1 when omitted
    std::string class_name = {};                         // empty: the toolkit's window class
    int32_t min_width = 0;                     // 0: the rect's width
    int32_t min_height = 0;
    // A pop-up (menus): no window-manager frame, and a click outside it
    // takes its focus away (WM_KILLFOCUS).
    bool popup = false;
};

class SkinWindow : public Node {
public:
    SkinWindow();
    ~SkinWindow() override;
    SkinWindow(const SkinWindow&) = delete;
    SkinWindow& operator=(const SkinWindow&) = delete;

    // The window found through its platform window id, or null.
    static SkinWindow* from_window(int32_t window);
    // The registered "Msg_WM_UPDATERECT": lParam carries a rectangle packed
    // by pack_update_rect, so a sender on another thread hands it by value.
    static uint32_t repaint_message();

    void release();
    intptr_t handle_message(uint32_t message, uintptr_t wparam, intptr_t lparam);
    void on_timer(uint32_t timer_id);
    void destroy();
    // False when the platform window could not be made.
    bool create(const SkinWindowOptions& options = {});
    ColourValue theme_colour(std::optional<ColourValue> set = std::nullopt);
    // A non-zero colour replaces the picture and repaints; 0 only reads.
    ColourValue background_colour(ColourValue colour = 0);
    void centre_on_screen();
    void show(int command);
    // False, changing nothing, when the bytes are no picture.
    bool set_background_image(std::string bytes, std::optional<int32_t> softening = std::nullopt);
    // The same with a picture made ready elsewhere (a worker decodes and
    // softens pictures from outside); false for none.
    bool set_background_picture(ImagePtr picture);
    void set_hooks(std::optional<CaptionHook> caption_hook, std::optional<MessageHook> pre_hook = std::nullopt,
                   std::optional<MessageHook> post_hook = std::nullopt);
    int32_t hwnd() const { return window_; }
    Handle handle() const { return node.self; }
    int32_t right() const { return window_rect_.x + window_rect_.w; }
    int32_t bottom() const { return window_rect_.y + window_rect_.h; }
    int32_t width() const { return window_rect_.w; }
    int32_t height() const { return window_rect_.h; }
    bool drag_started() const { return drag_started_ != 0; }
    void set_drag_anywhere(bool on) { drag_anywhere_ = on ? 1 : 0; }
    int32_t x() const { return window_rect_.x; }
    int32_t y() const { return window_rect_.y; }
    void move_resize(std::optional<int32_t> x, std::optional<int32_t> y, std::optional<int32_t> w = std::nullopt,
                     std::optional<int32_t> h = std::nullopt);
    // Nothing is repainted.
    void set_title(std::string_view ansi);
    std::string title_text() const;
    int32_t caption_drag(std::optional<int32_t> set = std::nullopt);
    // Layered: present now; otherwise a paint comes later (or now with `now`).
    void redraw(bool now = false);
    void rebuild_buffers();
    void rebuild_and_redraw();
    void refresh_all();
    bool visible(std::optional<bool> set = std::nullopt);
    bool disabled(std::optional<bool> set = std::nullopt);
    // Zone 0-8, and shows the zone's cursor; 0 without touching the cursor
    // for a window that is not resizable.
    int32_t border_hit_test(int32_t x, int32_t y);
    // Runs the sizing loop for the zone under the point; the zone, or 0.
    int32_t begin_resize(int32_t x, int32_t y);
    bool topmost(std::optional<bool> set = std::nullopt);
    // Presenting goes to the platform window itself: it is the drawing target.
    int32_t window_dc() const { return window_; }
    int32_t resizable(std::optional<int32_t> set = std::nullopt);
    bool set_layered(bool layered, bool present_now = false, bool keep_inset = false);
    // Stores alpha AND 255; returns the value passed.
    int32_t set_opacity(std::optional<int32_t> alpha, bool rebuild = false);
    // No desktop here blurs what lies behind a window: always false.
    bool enable_blur_behind(bool enable, int32_t radius, std::optional<Rect> rect = std::nullopt);
    std::optional<TransitionKind> set_transition(std::optional<TransitionKind> kind, int32_t interval_ms = 0,
                                                 TransitionDone done = {});
    void set_image_margins(const Rect& margins) { picture_margins_ = margins; }
    void stop_transition(bool present_now = false);
    void notify_transition_done();
    bool transition_running() const { return transition_running_ != 0; }
    const WindowTransition& transition() const { return transition_; }
    int32_t background_transparency(std::optional<int32_t> set = std::nullopt);
    void apply_round_region(int32_t radius, bool with_region);

    int32_t caption_buttons_width() const;
    Rect caption_buttons_rect() const;
    void layout_caption_buttons(WindowStyleBits style);
    void place_caption_buttons(std::optional<int32_t> right = std::nullopt);
    // No number: every button, optionally over a copy of the background.
    // A number with fade: starts the button's fade. A number without: draws it.
    void paint_caption_buttons(platform::Graphics* graphics = nullptr, std::optional<int32_t> number = std::nullopt,
                               bool copy_background = false, bool fade = false);
    // The point defaults to the pointer's position.
    void caption_button_mouse(std::optional<Point> point, uint32_t message);
    void caption_button_action(CaptionButtonType type);
    bool call_caption_hook(CaptionButtonType type);
    void track_mouse_leave();

    void make_buffers();
    // While nothing shows the window: its composed buffer and backdrop go,
    // and nothing draws into it until take_buffers_back makes them again.
    void free_buffers();
    // Makes the buffers again, when they were freed, and composes the widgets.
    void take_buffers_back();
    Rect measure_title();
    void set_show_icon(bool show);
    void paint_chrome(BackBuffer& target);
    void paint_border(platform::Graphics& graphics, int32_t x, int32_t y, int32_t w, int32_t h, ColourValue colour,
                      int32_t radius);
    void paint_background(BackBuffer& target);
    void paint_frame(BackBuffer& target);
    void repaint_widgets();
    // Shows the composed buffer's changes: `rect` and every area noted as
    // changed since the last present (no rect: the whole of a layered
    // window). Nothing while a transition runs; what changed meanwhile waits.
    void present(std::optional<Rect> rect = std::nullopt);
    // What draws into the composed buffer notes where, so that the next
    // present shows it whoever asks for that present.
    void note_changed(const Rect& area);

    BackBuffer& composed_buffer() { return composed_; }
    // Puts the chrome back under `area` of the composed buffer, within its
    // blit clip: what the widgets there are composed over.
    void restore_background(const Rect& area);
    // The chrome's pixel as restoring puts it back.
    uint32_t background_pixel(int32_t x, int32_t y) const { return backdrop_.pixel(x, y); }
    const WindowBackdrop& backdrop() const { return backdrop_; }
    // Kept here by composing, walked again only when the tree changed.
    PaintOrder& paint_order() { return paint_order_; }
    const std::vector<CaptionButton>& caption_buttons() const { return caption_buttons_; }
    int32_t opacity() const { return opacity_; }
    int32_t frame_inset() const { return frame_inset_; }
    bool is_window_enabled() const override;
    SkinWindow* self() { return this; }
    // What the chrome under the pointer asks the cursor to be, as found by
    // the latest mouse move: a border zone's, a caption button's, or none.
    std::optional<CursorKind> chrome_cursor() const { return chrome_cursor_; }

private:
    intptr_t own_handling(uint32_t message, uintptr_t wparam, intptr_t lparam, bool& answered);
    void start_caption_drag();
    void show_native(int command);
    void start_transition(bool showing);
    void step_transition(bool showing, uint32_t timer_id);
    void fade_caption_button(int32_t number, uint32_t timer_id);
    void maximise();
    void restore();
    Point cursor_client_pos() const;
    void set_cursor_for_zone(BorderZone zone);

    int32_t window_ = 0;
    Rect window_rect_;
    BackBuffer composed_;
    WindowBackdrop backdrop_;
    ChangedAreas changed_;  // in composed_ since the last present
    std::vector<platform::PixelRect> present_areas_;  // changed_ as the present hands it on
    PaintOrder paint_order_;
    ImagePtr background_picture_;
    ColourValue background_colour_ = 0;
    int32_t background_style_ = 0;
    Rect picture_margins_;
    int32_t background_transparency_ = 0;
    WideText title_;
    Rect title_rect_;
    Rect title_draw_rect_;
    TextStyle title_style_;
    int32_t caption_drag_ = 0;
    int32_t resizable_ = 0;
    int32_t corner_radius_ = 0;
    std::vector<CaptionButton> caption_buttons_;
    Rect caption_area_;
    int32_t caption_pointer_state_ = 0;
    int32_t leave_tracking_armed_ = 0;
    MessageHook pre_hook_;
    MessageHook post_hook_;
    CaptionHook caption_hook_;
    int32_t layout_suspended_ = 0;
    int32_t drag_started_ = 0;
    int32_t layered_ = 0;
    int32_t opacity_ = 255;
    WindowTransition transition_;
    int32_t transition_step_ = 0;
    int32_t transition_zoom_phase_ = 0;
    int32_t transition_running_ = 0;
    TransitionKind transition_kind_ = TransitionKind::None;
    int32_t transition_interval_ = 16;
    int32_t frame_ = 0;
    int32_t caption_reserve_ = 150;
    int32_t show_icon_ = 0;
    int32_t frame_inset_ = 0;
    int32_t min_width_ = 0;
    int32_t min_height_ = 0;
    int32_t drag_anywhere_ = 0;
    int32_t hide_title_ = 0;
    TransitionDone transition_done_;
    ColourValue theme_colour_ = 0;
    std::optional<CursorKind> chrome_cursor_;
    bool closing_ = false;
    bool showing_now_ = false;  // inside show_native
    Rect restore_rect_;
};

// Extended window styles the platform can change after creation.
enum ExStyleBit : int32_t { WS_EX_TOPMOST = 0x8, WS_EX_LAYERED = 0x80000 };
// new = (old AND NOT remove) OR add over the window's topmost and layered
// styles; false when nothing changed.
bool set_ex_style_bit(int32_t window, int32_t remove, int32_t add);
bool bit_set(int32_t value, int32_t mask);

// The cursor of the kind (the skin's, else the system's) becomes the cursor
// of the window's class.
void set_cursor_kind(int32_t window, CursorKind kind);
// The hook's answer, 0 when there is no hook; non-zero means handled with
// `result` as the message result.
int32_t call_message_hook(const MessageHook& hook, int32_t window, uint32_t message, uintptr_t wparam, intptr_t lparam,
                          intptr_t& result);

// lParam of the repaint message: the rectangle packed by value.
intptr_t pack_update_rect(const Rect& rect);
Rect unpack_update_rect(intptr_t lparam);
