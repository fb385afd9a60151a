#include "platform/graphics/font.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>

#include "platform/graphics/font_registry.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_impl.h"
#include "platform/graphics/text_context.h"

namespace platform {
namespace {

struct ThreadText {
    PangoFontMap* map = nullptr;
    PangoContext* measuring = nullptr;
    PangoContext* drawing = nullptr;
    uint64_t generation = 0;

    ThreadText() {
        map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), FcConfigGetCurrent());
        generation = font_registry_generation();
        measuring = pango_font_map_create_context(map);
        drawing = pango_font_map_create_context(map);
        // Pango's default language comes from the process locale the first time
        // it is asked, and the window system's start switches that locale for a
        // moment on a thread of its own: the language is fixed instead.
        PangoLanguage* language = pango_language_from_string("c");
        pango_context_set_language(measuring, language);
        pango_context_set_language(drawing, language);
        cairo_font_options_t* options = font_options_for(TextRenderingHint::AntiAlias);
        pango_cairo_context_set_font_options(measuring, options);
        cairo_font_options_destroy(options);
    }
    ~ThreadText() {
        g_object_unref(measuring);
        g_object_unref(drawing);
        g_object_unref(map);
    }

    void refresh() {
        const uint64_t now = font_registry_generation();
        if (now == generation) return;
        generation = now;
        pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
        pango_context_changed(measuring);
        pango_context_changed(drawing);
    }
};

ThreadText& thread_text() {
    thread_local ThreadText text;
    text.refresh();
    return text;
}

}  // namespace

PangoContext* measuring_context() { return thread_text().measuring; }
PangoContext* drawing_context() { return thread_text().drawing; }

Font::Font(std::string family, float size_px, int style)
    : family_(std::move(family)), size_px_(size_px), style_(style), impl_(std::make_unique<FontImpl>()) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, family_.c_str());
    pango_font_description_set_absolute_size(d, size_px * PANGO_SCALE);
    pango_font_description_set_weight(d, style & FontBold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, style & FontItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    impl_->description = d;
}

Font::~Font() { pango_font_description_free(impl_->description); }

float Font::height() const {
    PangoContext* context = measuring_context();
    PangoFontMetrics* metrics = pango_context_get_metrics(context, impl_->description, nullptr);
    int height = pango_font_metrics_get_height(metrics);
    if (height <= 0) height = pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics);
    pango_font_metrics_unref(metrics);
    return static_cast<float>(height) / PANGO_SCALE;
}

std::shared_ptr<const Font> make_font(std::string_view utf8_family, float size_px, int style) {
    if (!(size_px > 0)) return nullptr;
    auto resolved = resolve_font_family(utf8_family);
    if (!resolved) return nullptr;
    return std::make_shared<const Font>(resolved->family, size_px, style);
}

}  // namespace platform
