// Corpus movies that the conformance run matches and that need more than a
// trace to judge (pictures, sound, a view of their own size, the renderer's
// fonts): each must keep matching its expected images, sound and trace
// output, as the conformance command judges them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ConformanceTest.h"
#include "Headless.h"

namespace {

// Chosen to cover shapes, gradients and strokes, masks and scroll rects,
// filters, cached bitmaps, text fields and their borders, the focus
// highlight, script bitmaps, loaded pictures and movies, video and sound,
// the pointer and stage seen through a scaled view, text measured by the
// renderer's fonts.
const char* const kPassingInConformanceRun[] = {
    "avm1/bitmap_data_colortransform",
    "avm1/bitmap_data_fillrect",
    "avm1/color",
    "avm1/focusrect_mouse_swf9",
    "avm1/frame_size_translated_negative",
    "avm1/frame_size_translated_positive",
    "avm1/mcl_target_gif89a",
    "avm1/mcl_target_jpg",
    "avm1/mcl_target_png",
    "import_assets/avm1_imports_avm1",
    "visual/cache_as_bitmap/avm1_color",
    "visual/cache_as_bitmap/scroll_rect_scaled",
    "visual/drawing_api/cursor",
    "visual/drawing_api/drawing_order",
    "visual/drawing_api/gradient_focal_point",
    "visual/edittext/edittext_border_basic",
    "visual/filters/blur_scales_with_screen",
    "visual/focus_highlight/focus_highlight_avm1_button",
    "visual/focus_highlight/focus_highlight_move",
    "visual/focus_highlight/focus_highlight_render",
    "visual/simple_shapes/scroll_rect_mask",
    "visual/simple_shapes/text_field_mask",
    "visual/video/vp6_dispsize",
    "avm1/edittext_hscroll",
    "avm1/edittext_underline",
    "avm1/local_to_global",
    "avm1/mouse_pos_with_scale_factor",
    "avm1/movieclip_getbounds",
    "avm1/stage_object_properties_swf6",
    "avm1/stage_scale_mode",
    "avm1/edittext_stylesheet",
    "text/br_at_start",
    "visual/edittext/edittext_background_basic_scale2",
    "visual/edittext/edittext_caret_empty",
    "visual/edittext/edittext_negative_bounds",
    "avm1/sound_duration_position_props",
};

TEST(CorpusConformance, ChosenMoviesMatchAsTheConformanceRunJudgesThem) {
    const char* root = std::getenv("REELDECK_CORPUS");
    if (!root || !std::filesystem::exists(std::filesystem::path(root) / "manifest.tsv"))
        GTEST_SKIP() << "corpus not found (REELDECK_CORPUS)";
    cli::GuiApplication app;
    for (const char* path : kPassingInConformanceRun) {
        SCOPED_TRACE(path);
        std::string error;
        const cli::ConformanceTest test = cli::ConformanceTest::read(root, path, error);
        ASSERT_TRUE(error.empty()) << error;
        const cli::ConformanceResult result = cli::runConformanceTest(test);
        EXPECT_TRUE(result.verdict == cli::Verdict::Pass) << result.reason;
    }
}

} // namespace
