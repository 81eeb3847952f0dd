// Corpus movies whose trace output the engine matches: each runs for the
// frames its manifest row asks and must trace exactly its output.txt.
#include <gtest/gtest.h>
#include <swf/InputScript.h>
#include <swf/Player.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Chosen to cover the action groups: arithmetic and logic by version, objects
// and prototypes, arrays, functions and registers, try/finally, with, gotos
// in both directions, labels, sprites' execution order, init actions,
// duplicated, attached and removed clips with their unload handlers, slash and
// dot paths and tellTarget, case rules, registered
// clip classes, XML, Point, Rectangle, Matrix and ColorTransform, Sound's levels, variables and
// XML loaded from files beside the movie, text fields and their formats.
const char* const kPassing[] = {
    "avm1/access_unnamed_shape",
    "avm1/add",
    "avm1/add2",
    "avm1/add_swf5",
    "avm1/arguments",
    "avm1/array_call_method",
    "avm1/array_concat",
    "avm1/array_constructor",
    "avm1/array_enumerate",
    "avm1/array_length",
    "avm1/array_properties",
    "avm1/array_shift",
    "avm1/array_slice",
    "avm1/array_unshift",
    "avm1/as2_oop",
    "avm1/as_broadcaster",
    "avm1/as_set_prop_flags_version_swf5",
    "avm1/as_set_prop_flags_version_swf6",
    "avm1/as_set_prop_flags_version_swf7",
    "avm1/as_set_prop_flags_version_swf8",
    "avm1/as_set_prop_flags_version_swf9",
    "avm1/bad_placeobject_clipaction",
    "avm1/bitand",
    "avm1/bitmap_data_max_size_swf9",
    "avm1/bitmap_data_compare",
    "avm1/bitmap_data_thorough/constructor",
    "avm1/bitmap_data_thorough/colorTransform",
    "avm1/bitmap_data_thorough/copyChannel",
    "avm1/bitmap_data_thorough/copyPixels",
    "avm1/bitmap_data_thorough/fillRect",
    "avm1/bitmap_data_thorough/floodFill",
    "avm1/bitmap_data_thorough/getPixel",
    "avm1/bitmap_data_thorough/hitTest",
    "avm1/bitmap_data_thorough/scroll",
    "avm1/bitmap_data_thorough/setPixel",
    "avm1/bitmap_data_thorough/setPixel32",
    "avm1/bitmap_data_threshold",
    "avm1/bitmapdata_channels",
    "avm1/bitmap_data_noise",
    "avm1/bitmap_data_thorough/merge",
    "avm1/bitmap_data_thorough/noise",
    "avm1/bitmap_data",
    "avm1/bitmap_data_draw_cliprect",
    "avm1/bitmap_data_pixeldissolve",
    "avm1/bitmap_filters",
    "avm1/displacementmapfilter_mappoint_throw_error",
    "ported/avm1/filters",
    "avm1/bitor",
    "avm1/biturshift_swf8",
    "avm1/bitxor",
    "avm1/call_method_empty_name",
    "avm1/clip_event_propagation_order",
    "avm1/coerce_to_primitive_resolve",
    "avm1/color_transform",
    "avm1/conflicting_instance_names",
    "avm1/cross_movie_root",
    "avm1/custom_clip_methods",
    "avm1/define_function_case_sensitive",
    "avm1/delete",
    "avm1/depth_replacement_audio_unloading",
    "avm1/display_object_properties",
    "avm1/divide_swf4",
    "avm1/do_init_action",
    "avm1/edittext_antialiastype",
    "avm1/edittext_autosize_setter",
    "avm1/edittext_default_format_font_style",
    "avm1/edittext_html_color",
    "avm1/edittext_html_condensewhite_swf8",
    "avm1/edittext_leading",
    "avm1/edittext_password",
    "avm1/edittext_text_height_leading",
    "avm1/empty_movieclip_can_attach_movies",
    "avm1/enumerate",
    "avm1/equals_swf4",
    "avm1/equals_swf4_alt",
    "avm1/error",
    "avm1/escape",
    "avm1/execution_order1",
    "avm1/execution_order2",
    "avm1/execution_order3",
    "avm1/extends_chain",
    "avm1/extends_native_type",
    "avm1/function_as_function",
    "avm1/function_base_clip",
    "avm1/global_array",
    "avm1/global_is_bare",
    "avm1/goto_advance1",
    "avm1/goto_advance2",
    "avm1/goto_both_ways2",
    "avm1/goto_execution_order2",
    "avm1/goto_label",
    "avm1/goto_rewind1",
    "avm1/goto_rewind2",
    "avm1/goto_rewind3",
    "avm1/greater_swf7",
    "avm1/greaterthan_swf5",
    "avm1/greaterthan_swf8",
    "avm1/infinite_recursion_function",
    "avm1/infinite_recursion_function_in_setter",
    "avm1/infinite_recursion_virtual_property",
    "avm1/is_finite_swf6",
    "avm1/is_prototype_of",
    "avm1/issue_1086",
    "avm1/issue_1104",
    "avm1/issue_2166",
    "avm1/issue_3169",
    "avm1/issue_3446",
    "avm1/issue_4377",
    "avm1/load_cancel_via_unloadclip",
    "avm1/load_cancel_via_unloadmovie",
    "avm1/loadmovie_fail",
    "avm1/loadmovie_method",
    "avm1/loadmovie_var_persistence",
    "avm1/loadmovie_vars",
    "avm1/loadmovienum",
    "avm1/lock_root",
    "avm1/issue_768",
    "avm1/lessthan",
    "avm1/lessthan_swf4",
    "avm1/lessthan_swf4_alt",
    "avm1/lessthan_swf5",
    "avm1/loadvariablesnum",
    "avm1/logical_ops_swf4",
    "avm1/logical_ops_swf8",
    "avm1/looping",
    "avm1/looping_real_2_declared_2",
    "avm1/math_min_max",
    "avm1/matrix",
    "avm1/mcl_getprogress",
    "avm1/mcl_mislabeled_target",
    "avm1/mcl_unloadclip",
    "avm1/mouse_wheel_enabled",
    "avm1/movieclip_create_text_field",
    "avm1/movieclip_gettextsnapshot",
    "avm1/movieclip_init_object",
    "avm1/movieclip_prototype_extension",
    "avm1/movieclip_setmask",
    "avm1/netstream_play_flv",
    "avm1/netstream_seek_flv",
    "avm1/new_object_enumerate",
    "avm1/new_object_wrap",
    "avm1/object_constructor",
    "avm1/object_function",
    "avm1/object_properties",
    "avm1/object_resolve",
    "avm1/object_string_coerce_swf5",
    "avm1/object_string_coerce_swf6",
    "avm1/parse_float",
    "avm1/parse_int",
    "avm1/point",
    "avm1/primitive_instanceof",
    "avm1/rectangle",
    "avm1/register_and_init_order",
    "avm1/register_class_return_value",
    "avm1/register_globals_across_frames",
    "avm1/register_underflow",
    "avm1/root_global_parent",
    "avm1/sound",
    "avm1/sound_gettransform_props",
    "avm1/sound_setters",
    "avm1/sound_start_stop",
    "avm1/string_paths_basic",
    "avm1/string_paths_variable_alias",
    "avm1/swf4_bool",
    "avm1/swf4_vars",
    "avm1/swf5_global_funcs",
    "avm1/swf6_global_funcs",
    "avm1/swf6_string_as_bool",
    "avm1/stylesheet_load",
    "avm1/stylesheet_transform",
    "avm1/text_format",
    "avm1/text_format_display",
    "avm1/text_format_font_max_length",
    "avm1/text_format_get_text_extent_undefined_width",
    "avm1/text_format_rounding_swf7",
    "avm1/text_format_rounding_swf8",
    "avm1/textfield_asbroadcaster",
    "avm1/textfield_border_color",
    "avm1/textfield_maxchars",
    "avm1/textfield_props_swf6",
    "avm1/textfield_props_swf7",
    "avm1/textfield_text",
    "avm1/textfield_variable",
    "avm1/textsnapshot_available_text",
    "avm1/textsnapshot_findtext",
    "avm1/textsnapshot_gettext",
    "avm1/textsnapshot_props_swf6",
    "avm1/textsnapshot_text_order",
    "avm1/this_swf7",
    "avm1/try_catch_stack",
    "avm1/try_finally_simple",
    "avm1/typeof_globals",
    "avm1/unloadmovie",
    "avm1/unloadmovie_method",
    "avm1/uncaught_exception",
    "avm1/uncaught_exception_bubbled",
    "avm1/variable_args",
    "avm1/virtual_property_recursion_swf6",
    "avm1/virtual_property_recursion_swf7",
    "avm1/watch_infinite_recursion",
    "avm1/watch_virtual_property_proto",
    "avm1/with_return",
    "avm1/xml_attributes_read",
    "avm1/xml_getbytes",
    "avm1/xml_ignore_comments",
    "avm1/xml_inspect_createmethods",
    "avm1/xml_inspect_parsexml",
    "avm1/xml_load",
    "avm1/xml_parent_and_child",
    "avm1/xml_remove_node",
    "avm1/xml_reparenting",
    "avm1/xml_siblings",
    "avm1/xml_unescaping",
    "mixed_avm/avm1_sprite_sc_ignored",
    "ported/avm1/array",
    "ported/avm1/depth",
    "ported/avm1/doactionorder/symbolclass",
    "ported/avm1/duplicateMovieClip/samedepth",
    "ported/avm1/externalinterface",
    "ported/avm1/haxe/flocons2",
    "ported/avm1/label",
    "ported/avm1/loadevent",
    "ported/avm1/loadvariables/loadvars",
    "ported/avm1/lookup",
    "ported/avm1/nativeinheritance",
    "ported/avm1/property-paths/property-paths-6",
    "ported/avm1/property-paths/property-paths-7",
    "ported/avm1/propertycase/propertycase",
    "ported/avm1/propertycase/propertycase-preserving-6",
    "ported/avm1/undefined/undefined-swf7",
    "ported/avm1/xml/xmlbuild",
    "ported/avm1/xml/xmlload",
    "ported/avm1timeline1",
    "ported/fscommand1",
    "ported/fuzz/0cde3acaa5116dac19bf73b0b76556223ad9328a367e04ec9cab733bc6765d82",
    "ported/fuzz/0db0a01a92ae6ad0d2805dcfbac2ddf9a9689e77cd007924adfac57b543b1ed2",
    "ported/fuzz/1276557624e197ee764676c0aa9cb8ee52156dc7269956ee9b3e131a6f7b6dd0",
    "ported/fuzz/2f4f46bf21d6cd33a751b090ad97552e8cdd8f7a606e7f0796deba04abb2e229",
    "ported/fuzz/33c31f96f8d026037b9024c497870471636f0c31dccb624be67775662b37b096",
    "ported/fuzz/356bf4ddf127739c3a1e3ea06b5cee9261dfc55a5ea4755013927647455e7c77",
    "ported/fuzz/42f71d860e22e456a9bd61c2d9e8c8da9536152b879a131dd7a400ff61a4a3e3",
    "ported/fuzz/4935e4aed5e63f07d9e6cc76e97d080f042b029a838630fb2b276b5da0affd26",
    "ported/fuzz/7318344161196391b369e91217937687ebc437e42fdcc10c4c456bde55e0db61",
    "ported/fuzz/81004241e3a9278ee3c26c5d7d04a3677e7a28618dd0dd2ad041a98374a280f0",
    "ported/fuzz/887c02ab98dbdd3ae22b2363b212dba005565738a572a2156e703dd3bf9b40af",
    "ported/fuzz/9cad44804736a4fbd806d349c97b81d33c3f09ed4d9278acc4ef5cfbab147f3c",
    "ported/fuzz/a86fee6d68f77c63cd83f33d136be2c48f0ab7ab0414a93a0b711ec2a19c6883",
    "ported/fuzz/ac649dcf28572cc8250759cc0f8571a4111361fb6923db34ff02901095cdc580",
    "ported/fuzz/ac93c8c9a3efe3e9a0421d6163158827696b5e4d0ac4fa1262f32e8c5bb7f732",
    "ported/fuzz/b29624af5fa348d05b0772ca3b4552c45c90f4515a1ab901e3c754688e35be1b",
    "ported/fuzz/b480790b84c3a62fe6fa3486d26fd23988a5acd038261c04349ad4368107e6ca",
    "ported/fuzz/c24e6e559fd66b092283a3bdcd925792e8dd7ca55ce1c7729d44d5b315ad8f75",
    "ported/fuzz/c8b8069c2ba2a93e50b8d8410ed73191c3bb39b75ba0749309f9e580e0525d69",
    "ported/fuzz/cf67270dbe5367af59f1bf029f413b8b7b0fb7000cbd0ee534d369087d20601b",
    "ported/fuzz/e152812e2cfc0971237321dfadc37e3484631c355cb2e4b86344ff90bb89c75e",
    "ported/fuzz/e5b0ab65b5f16ff7117db5cb636de47c5132352253497256c2abcdec7e785897",
    "ported/timeline/timeline_as2_1",
    "ported/timeline/timeline_as2_4",
    "swf/convolution_filter_big_matrix",
    "avm1/stage_display_state",
    "avm1/selection_handlers",
    "avm1/tab_ordering_properties",
    "avm1/selection",
    "avm1/edittext_focus_selection",
    "avm1/edittext_programmatic_focus",
    "avm1/lessthan2_swf6",
    "avm1/lessthan2_swf7",
    "avm1/equals2_swf7",
    "avm1/strictequals_swf6",
    "avm1/strictly_equals",
    "avm1/string_methods_swfv5",
    "avm1/swf4_function_calls",
    "avm1/unescape",
    "avm1/sandbox_type_local_file",
    "avm1/sandbox_type_local_network",
    "avm1/external_interface_unescapexml",
    "avm1/external_interface_toxml_basic",
    "avm1/printjob_props_swf7",
    "avm1/context_menu",
    "avm1/define_function2_preload_order",
    "avm1/function_base_clip_readded",
    "avm1/function_base_clip_removed",
    "avm1/goto_execution_order",
    "avm1/goto_methods",
    "avm1/init_object_invalid",
    "avm1/init_object_order",
    "avm1/looping_real_2_declared_1",
    "avm1/named_shapes",
    "avm1/remove_different_level",
    "avm1/removed_base_clip_tell_target",
    "avm1/set_target_2_swf5",
    "avm1/slash_syntax",
    "avm1/string_paths_hidden",
    "avm1/string_paths_unload",
    "avm1/target_clip_removed",
    "avm1/tell_target",
    "avm1/tell_target_invalid",
    "avm1/tell_target_invalid_swf6",
    "avm1/unload_clip_event",
    "ported/avm1/setinterval",
    "ported/timeline/timeline_as2_3",
    "avm1/file_reference_download_cancel",
    "avm1/file_reference_list_browse_cancel",
    "avm1/clip_events",
    "avm1/goto_frame",
    "avm1/removed_clip_halts_script",
    "audio/g711_event_alaw",
    "audio/g711_event_mulaw",
    "avm1/bad_swf_tag_past_eof",
    "avm1/edittext_default_format_empty",
    "avm1/hittest_winding_rule",
    "avm1/issue_1671",
    "avm1/issue_2030",
    "avm1/issue_9327",
    "avm1/load_cancel_via_removemovieclip",
    "avm1/loadmovie_registerclass",
    "avm1/loadvariables2",
    "avm1/movieclip_invalid_get_bounds_1",
    "avm1/movieclip_invalid_get_bounds_8",
    "avm1/nested_textfields_in_buttons",
    "avm1/selection_asbroadcaster",
    "avm1/shared_object_serialize_typed_objects",
    "avm1/sound_start_load",
    "avm1/swf5_xml_event_handler_context",
    "avm1/timeout",
    "avm1/typeof",
    "avm1/watch_textfield",
    "avm1/xml_append_child_with_parent",
    "avm1/xml_insert_before",
    "ported/add",
    "ported/avm1/callee",
    "ported/avm1/levels",
    "ported/avm1/operations",
    "ported/avm1/textfield/textfield-html",
    "ported/avm1/watch",
    "ported/movieinfo1",
    "swf/swf_length_too_long",
    "swf/swf_length_too_short_no_end",
    "timeline/frame_label_count_oom",
    "timeline/scene_count_oom",
    "avm1/attach_movie",
    "avm1/duplicate_movie_clip",
    "avm1/remove_movie_clip",
    "avm1/movieclip_get_instance_at_depth",
    "avm1/as_broadcaster_undef",
    "avm1/as_set_prop_flags",
    "avm1/boxed_primitives",
    "avm1/getproperty_swf5",
    "avm1/mutable_this",
    "avm1/this_swf5",
    "avm1/with",
    "avm1/xmlnode_proto",
};

// Movies that answer scripted input (input.json beside them): buttons and
// clips under the pointer, nested buttons, hit areas, roll over and out,
// the mouse's handlers in order, Tab and clicks around text fields, the
// focus and Tab order over buttons and clips, buttons' key presses.
const char* const kPassingWithInput[] = {
    "avm1/click_block",
    "avm1/hittest_morph_input",
    "avm1/mouse_events",
    "avm1/focusrect_swf5",
    "ported/avm1/hitarea",
    "ported/avm1/nested-button",
    "ported/avm1/rollover",
    "avm1/string_paths_keyevents",
    "avm1/button_key_events",
    "avm1/button_key_events_special",
    "avm1/button_keypress_vs_press",
    "avm1/button_keypress_vs_tab",
    "avm1/clip_event_propagation_order",
    "avm1/focus_mouse",
    "avm1/tab_ordering_automatic_order_grid",
    "ported/avm1/mouse-transparency",
    "ported/button3",
    "avm1/focus_keyboard_press",
    "avm1/focus_mouse_focusable",
    "avm1/focusrect_focuslost",
    "avm1/tab_ordering_children",
    "avm1/tab_ordering_custom_i32_vs_u32",
    "avm1/tab_ordering_custom_m1",
    "avm1/tab_ordering_movieclip_enabled_default",
    "avm1/focusrect_swf6",
    "avm1/edittext_input",
    "avm1/edittext_input_newlines",
    "avm1/edittext_password_copy",
    "avm1/edittext_paste_empty",
    "avm1/edittext_restrict",
    "avm1/string_paths_eval",
    "avm1/unload_nested_child",
    "avm1/drag_drop",
    "avm1/edittext_place_caret",
    "avm1/key_isToggled",
    "avm1/mouse_hover_events_while_dragging",
    "avm1/root_button_mode",
    "avm1/tab_ordering_tabbable",
    "avm1/text_blocks_clicks",
    "avm1/button_goto",
    "avm1/mouse_events_visible_enabled",
};

// Returns a whole file as one string with its carriage returns taken out, so that an expected
// output saved with CRLF line ends compares equal to the bare newlines traceRun writes. A file
// that can't be opened, or an empty one, gives an empty string and no error. This helper reads the
// expected text; the input script goes through swf::InputScript::readFile, a different function of
// the same name.
std::string readFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on disk on every platform, so the one change made to
    // the text is the erase below.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    // Inserting the stream buffer copies everything in one go. When it yields no characters the
    // insertion sets the fail bit of out, but str() still returns the empty string, so no check is
    // needed here.
    out << in.rdbuf();
    std::string text = out.str();
    // Every carriage return goes, not just those in front of a newline. Text from the player isn't
    // treated this way; only the expected side passes through here.
    std::erase(text, '\r');
    return text;
}

// path -> num_frames from the manifest.
std::map<std::string, int> framesByPath(const std::filesystem::path& root) {
    // Maps the first cell of each manifest row, the movie's path relative to the corpus root, to
    // its frame count. The key must match the strings in the lists above character for character,
    // since expectChosenPass looks them up as they stand. If a path occurs in two rows, the later
    // row wins.
    std::map<std::string, int> frames;
    std::ifstream manifest(root / "manifest.tsv");
    std::string line;
    // The first line holds the column names and must be taken off before the row loop, which would
    // otherwise try to read a frame count out of the header.
    std::getline(manifest, line);
    std::vector<std::string> header;
    std::stringstream hs(line);
    // Splits on tabs. An empty cell between two tabs is kept as an empty string, so the later
    // columns hold their positions, but an empty cell after the last tab is dropped, which leaves
    // that list one shorter.
    for (std::string cell; std::getline(hs, cell, '\t');)
        header.push_back(cell);
    // The column is found by name, so columns may be added or moved as long as the path stays
    // first. With the header cells a, b, num_frames the index is 2. Without a num_frames cell find
    // returns end and the index equals header.size(), which lies past the end of any row no longer
    // than the header. Such rows are then skipped, and the lookup in expectChosenPass fails.
    auto column = static_cast<size_t>(std::find(header.begin(), header.end(), "num_frames") - header.begin());
    // Continues on the same stream just after the header. A blank line gives an empty row, which
    // the size test below passes over.
    while (std::getline(manifest, line)) {
        std::vector<std::string> row;
        std::stringstream rs(line);
        // Rows are split by the same rule as the header, so that an index found there points at
        // the matching cell here.
        for (std::string cell; std::getline(rs, cell, '\t');)
            row.push_back(cell);
        // This test covers both accesses below it: a row longer than column has at least one cell,
        // so row[0] exists too. Rows too short to hold a count are left out of the map. A cell
        // that doesn't start with a number makes std::stoi throw, which GoogleTest reports as a
        // failure of the running test.
        if (column < row.size())
            frames[row[0]] = std::stoi(row[column]);
    }
    return frames;
}

// Runs a corpus movie for its frames, handing it the input its input.json
// gives after each frame, and returns what it traced.
std::string traceRun(const std::filesystem::path& folder, int frames) {
    // Stays default-constructed when the folder has no input.json, so the loop below can ask it
    // for events without caring whether the movie has input.
    swf::InputScript script;
    if (std::filesystem::exists(folder / "input.json")) {
        // Reading gives a result that holds either the script or an error, and ok() has to be
        // asked before value() is touched.
        auto read = swf::InputScript::readFile((folder / "input.json").string());
        // EXPECT is used here and for the load below because the ASSERT macros return without a
        // value and so can't stand in a function that returns a string. The run therefore goes on
        // after a failure, which is why the next line tests ok() again before moving the script
        // out. The message after << is evaluated only when the check fails, so error() isn't
        // called on a good result.
        EXPECT_TRUE(read.ok()) << read.error().message;
        if (read.ok())
            script = std::move(read.value());
    }
    // Each call builds its own player, so the clips, variables and clock one movie leaves in its
    // player don't reach the next movie in the list.
    swf::Player player;
    std::string traced;
    // Set before loadFile so that lines traced while the movie loads are caught as well. The
    // handler writes to traced by reference, so it is good only for the length of this call. Each
    // line gets a newline, the last one included, which is the form output.txt must have.
    player.setTraceHandler([&](const std::string& line) { traced += line + "\n"; });
    auto loaded = player.loadFile((folder / "test.swf").string());
    EXPECT_TRUE(loaded.ok()) << loaded.error().message;
    // Frames count from 1, and loading stands for reaching the first, so a run of n frames ticks n
    // - 1 times. With frames = 3 the order is: input after 1, tick, input after 2, tick, input
    // after 3. With frames = 1 there is input but no tick.
    for (int i = 1; i <= frames; ++i) {
        // The events for frame i go in before the tick that leaves it, so their handlers see the
        // movie as that frame left it. Events go in the order the script gives them.
        for (const swf::InputEvent& event : script.after(i))
            player.handleInput(event);
        // No tick after the last frame: it would run a frame the manifest didn't ask for and could
        // add lines to the trace.
        if (i < frames)
            player.tick();
    }
    // The last frame is shown for its interval too: intervals due in it fire.
    const double rate = player.frameRate();
    // The length of one frame in milliseconds, 40 at 25 frames a second. A rate of zero or below
    // would give an infinite or negative length, so one second is used instead.
    const double interval = rate > 0 ? 1000.0 / rate : 1000.0;
    // Comes to the whole intervals of the earlier frames plus nearly all of the last. For 3 frames
    // at 25 a second that is 40 * 2.999 = 119.96 ms, just short of the 120 ms at which a fourth
    // frame would be due. This must come after the loop, so that what the timers trace follows
    // what the frames traced.
    player.advanceClock(interval * (frames - 1 + 0.999));
    return traced;
}

// Runs every movie of one list and compares its trace with its output.txt. It returns void because
// GTEST_SKIP and ASSERT_TRUE both leave by a plain return. That return leaves only this function,
// so a test should have nothing after the call that relies on the corpus.
void expectChosenPass(std::span<const char* const> chosen) {
    // The corpus root comes from the environment and may be unset. The null test has to come
    // first, since a path can't be built from a null pointer. Without a manifest the test counts
    // as skipped, not failed, so a machine without the corpus can still run the suite.
    const char* root = std::getenv("REELDECK_CORPUS");
    if (!root || !std::filesystem::exists(std::filesystem::path(root) / "manifest.tsv"))
        GTEST_SKIP() << "corpus not found (REELDECK_CORPUS)";
    // Read once for the whole list, as each read goes through the entire manifest.
    auto frames = framesByPath(root);
    // The scoped trace adds the movie's path to each failure inside the pass, including those
    // raised in traceRun, which would otherwise not tell which movie they belong to.
    for (const char* path : chosen) {
        SCOPED_TRACE(path);
        auto folder = std::filesystem::path(root) / path;
        // A path missing from the manifest ends the whole list here, while a wrong trace below is
        // recorded and the next movie still runs. The check also keeps frames[path] from quietly
        // inserting a count of 0 for an unknown path.
        ASSERT_TRUE(frames.count(path));
        // The comparison is exact, down to the final newline. A movie that traces nothing matches
        // an empty output.txt.
        EXPECT_EQ(traceRun(folder, frames[path]), readFile(folder / "output.txt"));
    }
}

// traceRun picks up an input.json wherever it finds one, so the two lists differ in what they are
// meant to cover and not in how they run. A path may stand in both, as
// avm1/clip_event_propagation_order does, and then runs once in each test.
TEST(ScriptCorpus, ChosenMoviesTraceExactlyTheirExpectedOutput) {
    expectChosenPass(kPassing);
}

// Nothing here checks that input.json exists. A movie listed without one runs as a plain movie and
// fails only if its trace then differs.
TEST(ScriptCorpus, ChosenMoviesAnswerTheirScriptedInput) {
    expectChosenPass(kPassingWithInput);
}

} // namespace
