#include "SkinPreview.h"

#include <QByteArray>

#include "core/SharedLibrary.h"

namespace {

const SharedLibrary &previewLibrary()
{
    static const QByteArray path = libraryBeside(reinterpret_cast<const void *>(&SkinPreview::create), "libskinpreview.so");
    static const SharedLibrary loaded(path.constData());
    return loaded;
}

}  // namespace

SkinPreview *SkinPreview::create(SkinProvider *provider, const QColor &color)
{
    using Make = SkinPreview *(*)(SkinProvider *, const QColor &);
    const auto make = reinterpret_cast<Make>(previewLibrary().symbol("th_makeSkinPreview"));
    return make ? make(provider, color) : nullptr;
}
