#pragma once

#include <sstream>
#include <string>

#include <swf/DisplayList.h>

namespace swf::tests {

// A display list as one line per object, children indented, so that two lists
// compare with one EXPECT_EQ and a failure shows the difference.
inline void dump(const DisplayList& list, std::ostringstream& out, int indent) {
    for (const auto& [depth, o] : list.objects()) {
        out << std::string(indent * 2, ' ') << depth << ": #" << o.characterId << " m(" << o.matrix.a << ","
            << o.matrix.b << "," << o.matrix.c << "," << o.matrix.d << "," << o.matrix.tx << ","
            << o.matrix.ty << ") ct(" << o.colorTransform.rMult << "," << o.colorTransform.aMult << ","
            << o.colorTransform.rAdd << ") ratio " << o.ratio << " clip " << o.clipDepth << " name '"
            << o.name << "' blend " << static_cast<int>(o.blendMode) << " filters " << o.filters.size()
            << (o.visible ? "" : " hidden") << (o.cacheAsBitmap ? " cached" : "");
        if (o.children)
            out << " frame " << o.spriteFrame;
        out << "\n";
        if (o.children)
            dump(*o.children, out, indent + 1);
    }
}

inline std::string dump(const DisplayList& list) {
    std::ostringstream out;
    dump(list, out, 0);
    return out.str();
}

} // namespace swf::tests
