/*
 * Checks that libraries are looked up at run time instead of at program start. One test resolves
 * symbols through the library wrapper and checks what is reported when a part is absent; the other
 * two ask the dynamic loader whether a library is mapped before and after its first use. Those two
 * hold only while nothing earlier in the process has loaded the same library.
 */
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

#include "core/Digest.h"
#include "core/Exception.h"
#include "core/SharedLibrary.h"
#include "core/archive/ArchiveReader.h"
#include "core/archive/ArchiveWriter.h"

namespace {
// RTLD_NOLOAD makes dlopen return a handle only for a library that is already loaded, so asking
// does not change the answer. A handle that is returned counts as one more reference, which
// dlclose gives back.
bool isMapped(const char *soname)
{
    void *handle = ::dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}
}  // namespace

class SharedLibraryTest : public QObject {
    Q_OBJECT

private slots:
    void missingPartsAreNamed_data()
    {
        QTest::addColumn<QByteArray>("soname");
        QTest::addColumn<QByteArray>("symbol");
        QTest::addColumn<QString>("named");
        QTest::newRow("present") << QByteArray("libz.so.1") << QByteArray("zlibVersion") << QString();
        QTest::newRow("library missing") << QByteArray("libtorvella-absent.so.7") << QByteArray("zlibVersion")
                                         << QStringLiteral("libtorvella-absent.so.7 could not be loaded");
        QTest::newRow("function missing") << QByteArray("libz.so.1") << QByteArray("zlibVersionOfTorvella")
                                          << QStringLiteral("libz.so.1 lacks zlibVersionOfTorvella");
    }
    void missingPartsAreNamed()
    {
        QFETCH(QByteArray, soname);
        QFETCH(QByteArray, symbol);
        QFETCH(QString, named);
        // Built outside the try block, so an absent library must not throw here but show up at the
        // lookups below.
        const SharedLibrary library(soname.constData());
        using Version = const char *(*)();
        const Version found = findFunction(library, Version(), symbol.constData());
        QCOMPARE(found == nullptr, !named.isEmpty());
        try {
            const Version required = requireFunction(library, Version(), symbol.constData());
            QVERIFY2(named.isEmpty(), "a missing part was handed out");
            QVERIFY(QByteArray(required()).startsWith('1'));
        } catch (const Exception &e) {
            // contains() is true for an empty string, so the second condition is what fails the
            // row where nothing is missing.
            QVERIFY2(e.cause().contains(named) && !named.isEmpty(), qPrintable(e.cause()));
        }
    }

    // Nor is libcrypto: it comes with the first digest and computes it.
    void digestsLoadTheirLibraryOnFirstUse()
    {
        QVERIFY(!isMapped("libcrypto.so.3"));
        QCOMPARE(Digest::hash("abc", QCryptographicHash::Sha1).toHex(), QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d"));
        QVERIFY(isMapped("libcrypto.so.3"));
    }

    // The archive library is not part of the program's start: it comes with the first archive,
    // and the readers and writers work through it as they did when it was linked.
    void archivesLoadTheirLibraryOnFirstUse()
    {
        QVERIFY(!isMapped("libarchive.so.13"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pack.zip"));
        KVLZip::ArchiveWriter writer(path);
        QVERIFY(writer.open());
        QVERIFY(writer.addFile(QStringLiteral("overrides/options.txt"), QByteArray("fov:1.0\n")));
        // Closed before the reader below opens the same path, so that it finds a finished file.
        QVERIFY(writer.close());
        QVERIFY(isMapped("libarchive.so.13"));

        KVLZip::ArchiveReader reader(path);
        QStringList names;
        QByteArray content;
        QVERIFY(reader.parse([&](KVLZip::ArchiveReader::File *file) {
            names << file->filename();
            content = file->readAll();
            return true;
        }));
        QCOMPARE(names, QStringList{QStringLiteral("overrides/options.txt")});
        QCOMPARE(content, QByteArray("fov:1.0\n"));
    }
};

QTEST_GUILESS_MAIN(SharedLibraryTest)
#include "tst_SharedLibrary.moc"
