#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <swf/Types.h>
#include <swf/geometry/Drawing.h>
#include <swf/input/EditField.h>

namespace swf {

struct CharacterDef;

namespace bitmap {
struct SharedPixels;
}

namespace media {
struct VideoScreen;
}

// Blend modes by their PlaceObject3 numbers (0 and 1 both mean normal).
enum class BlendMode : uint8_t {
    Normal = 1,
    Layer = 2,
    Multiply = 3,
    Screen = 4,
    Lighten = 5,
    Darken = 6,
    Difference = 7,
    Add = 8,
    Subtract = 9,
    Invert = 10,
    Alpha = 11,
    Erase = 12,
    Overlay = 13,
    Hardlight = 14,
};

// One entry of a PlaceObject3 filter list, all kinds in one record; each kind
// uses the fields its SWF record has.
struct Filter {
    enum class Kind : uint8_t {
        DropShadow = 0,
        Blur = 1,
        Glow = 2,
        Bevel = 3,
        GradientGlow = 4,
        Convolution = 5,
        ColorMatrix = 6,
        GradientBevel = 7,
        // Made by scripts only: the format has no record of it.
        DisplacementMap = 8,
    };
    enum class MapMode : uint8_t { Wrap, Clamp, Ignore, Color };
    Kind kind = Kind::Blur;
    Rgba color;          // drop shadow, glow; bevel shadow colour
    Rgba highlightColor; // bevel highlight
    double blurX = 0;    // pixels
    double blurY = 0;
    double angle = 0;    // radians
    double distance = 0; // pixels
    double strength = 1;
    bool inner = false;
    bool knockout = false;
    bool compositeSource = true;
    bool onTop = false;
    int passes = 1;
    std::vector<Rgba> gradientColors; // gradient glow and bevel
    std::vector<uint8_t> gradientRatios;
    std::array<float, 20> colorMatrix{}; // 4 x 5, row major
    int matrixX = 0;                     // convolution
    int matrixY = 0;
    float divisor = 1;
    float bias = 0;
    std::vector<float> convolution;
    Rgba defaultColor;
    bool clamp = true;
    bool preserveAlpha = false;
    std::shared_ptr<bitmap::SharedPixels> mapPixels; // displacement map; colour and alpha in `color`
    int mapX = 0;
    int mapY = 0;
    int componentX = 0; // channel flags: 1 red, 2 green, 4 blue, 8 alpha
    int componentY = 0;
    double scaleX = 0;
    double scaleY = 0;
    MapMode mapMode = MapMode::Wrap;
};

// A clip's scroll rectangle in twips of its own coordinates.
struct ScrollRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

class DisplayList;

// One placed character on a timeline's display list.
struct DisplayObject {
    // Timeline depths from 1; script depths from -16384 are stored 16384 up.
    int32_t depth = 0;
    uint16_t characterId = 0;
    const CharacterDef* character = nullptr; // never null for a placed object
    // Which movie's characters this object and the timeline it runs come
    // from: 0 the main movie, others loaded by scripts into clips and levels.
    uint16_t movie = 0;
    Matrix matrix;
    ColorTransform colorTransform;
    uint16_t ratio = 0;     // morph shapes: 0..65535
    uint16_t clipDepth = 0; // non-zero: a mask for depths up to clipDepth
    std::string name;
    BlendMode blendMode = BlendMode::Normal;
    std::vector<Filter> filters;
    // Scale and rotation as a script last gave them, with the matrix they
    // made: a matrix alone cannot tell a flip from a half turn, nor keep a
    // scale of 0. Read while the matrix's scale and turn are still that one.
    struct ScriptScale {
        Matrix matrix;
        double xScale = 100; // percent, signed
        double yScale = 100;
        double rotation = 0; // degrees
        double skew = 0;     // radians: the turn of the y axis
    };
    std::optional<ScriptScale> scriptScale;
    // A script moved, scaled, turned or coloured it: from then on its
    // timeline no longer changes its matrix or colour transform.
    bool scriptTransformed = false;
    // _lockroot: code in the movie loaded into this clip takes it for _root.
    bool lockRoot = false;
    bool visible = true;
    bool cacheAsBitmap = false;
    // Filled over the object's bounds, under it (its alpha is not used);
    // none: nothing behind the object.
    std::optional<Rgba> opaqueBackground;
    // Only this part of the object shows, in its own coordinates (twips),
    // moved to its origin; none: all of it.
    std::optional<ScrollRect> scrollRect;
    // The clip whose shape masks this object (a script's setMask), by its
    // serial; 0: none. The mask itself is not drawn while it masks.
    uint64_t maskSerial = 0;
    bool isScriptMask = false;

    // Sprites (DefineSprite) carry their own timeline: its display list and frame.
    std::unique_ptr<DisplayList> children;
    int spriteFrame = 0; // 1-based frame of the sprite's timeline, 0 for non-sprites
    bool spritePlaying = true;

    // The parent timeline's frame that placed this object; a goto back keeps
    // an object that the target frame places at the same depth, with the same
    // character and in the same frame, so a sprite's own state survives it.
    int placedFrame = 0;

    // Identity for scripts: unique within a player, never 0 (0 is the root).
    // A goto back that takes an object over keeps its serial.
    uint64_t serial = 0;
    // Clip event actions from the placing tag (bytes of the loaded movie).
    std::span<const uint8_t> clipActions;

    // Buttons: the state whose characters show (the record state bit: 1 up,
    // 2 over, 4 down), as the pointer left it.
    uint8_t buttonState = 0x01;
    // Buttons: the clips of the state shown as objects of their own, so that
    // they run their timelines and scripts reach them as the button's
    // children; null for every other object.
    // FIXME: drawing and hit tests still go by the button's records.
    std::unique_ptr<DisplayList> buttonParts;
    // Edit texts: what the field holds now; made when the field is first
    // seen on stage, null before and for every other character.
    std::unique_ptr<input::EditField> editField;
    // Script bitmaps (attachBitmap): the pixels shown, shared with their
    // BitmapData object; null for every other object.
    std::shared_ptr<const bitmap::SharedPixels> bitmap;
    bool bitmapSmoothing = false;
    // Videos a script took hold of (the Video object): the stream they show
    // and their flags; null for every other object.
    std::shared_ptr<media::VideoScreen> videoScreen;
};

// The objects of one timeline by depth, drawn from the lowest depth up.
class DisplayList {
  public:
    using Map = std::map<int32_t, DisplayObject>;

    Map& objects() { return m_objects; }
    const Map& objects() const { return m_objects; }
    DisplayObject* at(int32_t depth) {
        auto it = m_objects.find(depth);
        return it == m_objects.end() ? nullptr : &it->second;
    }
    void clear() { m_objects.clear(); }

    // What scripts drew into the timeline's clip, under its objects; null
    // until a script draws. Gotos and clear() of the objects leave it.
    const geometry::Drawing* drawing() const { return m_drawing.get(); }
    geometry::Drawing& draw() {
        if (!m_drawing)
            m_drawing = std::make_unique<geometry::Drawing>();
        return *m_drawing;
    }

  private:
    Map m_objects;
    std::unique_ptr<geometry::Drawing> m_drawing;
};

} // namespace swf
