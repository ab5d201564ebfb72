/*
 * Obtains the preview from a separately loaded library by looking up its factory function by name.
 */
#include "SkinPreview.h"

#include "core/SharedLibrary.h"

namespace {

const SharedLibrary &previewLibrary()
{
    // Built on the first call and reused by later ones, so the factory's code stays available.
    static const SharedLibrary loaded(reinterpret_cast<const void *>(&SkinPreview::create), "libskinpreview.so");
    return loaded;
}

}  // namespace

SkinPreview *SkinPreview::create(SkinProvider *provider, const QColor &color)
{
    using Make = SkinPreview *(*)(SkinProvider *, const QColor &);
    const auto make = reinterpret_cast<Make>(previewLibrary().symbol("th_makeSkinPreview"));
    return make ? make(provider, color) : nullptr;
}
