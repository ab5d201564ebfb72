#include "SkinPreview.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include "core/SharedLibrary.h"

namespace {

// The preview's library lies beside this one, where the build puts every library of the program.
QByteArray previewLibraryPath()
{
    const QByteArray name = QByteArrayLiteral("libskinpreview.so");
    Dl_info here{};
    if (::dladdr(reinterpret_cast<void *>(&SkinPreview::create), &here) == 0 || !here.dli_fname)
        return name;
    return QFile::encodeName(QFileInfo(QFile::decodeName(here.dli_fname)).absolutePath()) + '/' + name;
}

const SharedLibrary &previewLibrary()
{
    static const QByteArray path = previewLibraryPath();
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
