#pragma once

#include <QString>
#include <QStringList>

// The system's own GLFW and OpenAL, which the game may use instead of the copies LWJGL brings.
namespace SystemLibraries {

// The folders the dynamic linker searches: LD_LIBRARY_PATH first, then the usual library
// folders of this platform.
QStringList searchFolders();
// The absolute path of the first `soname` found in `folders`; empty when there is none.
QString find(const QString &soname, const QStringList &folders);
// "libglfw.so.3" and "libopenal.so.1" on Linux; empty on systems without such names.
QString findGlfw();
QString findOpenAL();

}  // namespace SystemLibraries
