#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Dependencies point one way: core/ needs nothing above it, net/ only core/, and the logic
// folders never reach the interface. Interface code of a logic folder lives in its ui/
// sub-folder (branded/ui/, java/ui/) and counts as interface. app/ is the shell above it all.
namespace {

const QStringList logicFolders = {"instances", "game", "java", "accounts", "launch", "content",
                                  "worlds", "modplatform", "branded"};

enum class Layer { Core, Net, Logic, Interface, Shell, Other };

Layer layerOf(const QString &relativePath)
{
    const QStringList parts = relativePath.split(u'/');
    const QString top = parts.value(0);
    if (top == "core")
        return Layer::Core;
    if (top == "net")
        return Layer::Net;
    if (top == "ui")
        return Layer::Interface;
    if (top == "app")
        return Layer::Shell;
    if (logicFolders.contains(top))
        return parts.size() > 2 && parts.value(1) == "ui" ? Layer::Interface : Layer::Logic;
    return Layer::Other;
}

bool allowed(Layer from, Layer to)
{
    switch (from) {
    case Layer::Core: return to == Layer::Core;
    case Layer::Net: return to == Layer::Core || to == Layer::Net;
    case Layer::Logic: return to != Layer::Interface;
    default: return true;
    }
}

// Resolves an include the way the compiler would with the project root on the include path:
// first beside the including file (quoted form only), then from the root. Includes that
// resolve to nothing in the tree (Qt, the standard library, generated files) are not ours.
QString resolve(const QDir &root, const QString &includingFile, const QString &include, bool quoted)
{
    QStringList candidates;
    if (quoted)
        candidates << QFileInfo(root.filePath(includingFile)).dir().filePath(include);
    candidates << root.filePath(include);
    for (const QString &candidate : candidates) {
        const QFileInfo info(candidate);
        if (!info.isFile())
            continue;
        const QString relative = root.relativeFilePath(info.canonicalFilePath());
        if (!relative.startsWith(QLatin1String("../")))
            return relative;
    }
    return {};
}

QStringList violations(const QString &rootPath)
{
    static const QRegularExpression includeLine(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
    const QDir root(QFileInfo(rootPath).canonicalFilePath());
    QStringList found;
    const QStringList folders = QStringList{"core", "net", "ui", "app"} + logicFolders;
    QStringList sources;
    for (const QString &folder : folders) {
        QDirIterator it(root.filePath(folder), {"*.h", "*.hpp", "*.cpp", "*.cc"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            sources << root.relativeFilePath(it.next());
    }
    for (const QString &relative : sources) {
        const Layer from = layerOf(relative);
        if (from == Layer::Other)
            continue;
        QFile file(root.filePath(relative));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            ++lineNumber;
            const auto match = includeLine.match(line);
            if (!match.hasMatch())
                continue;
            const QString target = resolve(root, relative, match.captured(2), match.captured(1) == "\"");
            if (!target.isEmpty() && !allowed(from, layerOf(target)))
                found << QStringLiteral("%1:%2 includes %3").arg(relative).arg(lineNumber).arg(target);
        }
    }
    return found;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

}  // namespace

class LayeringTest : public QObject {
    Q_OBJECT

private slots:
    void rules_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("include");
        QTest::addColumn<bool>("violation");

        QTest::newRow("core to core") << "core/A.cpp" << "#include \"core/C.h\"" << false;
        QTest::newRow("core to sibling") << "core/A.cpp" << "#include \"C.h\"" << false;
        QTest::newRow("core to net") << "core/A.cpp" << "#include \"net/B.h\"" << true;
        QTest::newRow("core to net, relative") << "core/A.cpp" << "#include \"../net/B.h\"" << true;
        QTest::newRow("core to net, angle") << "core/A.cpp" << "#include <net/B.h>" << true;
        QTest::newRow("core to logic") << "core/A.h" << "#  include \"instances/I.h\"" << true;
        QTest::newRow("core to shell") << "core/A.cpp" << "#include \"app/Application.h\"" << true;
        QTest::newRow("core to Qt") << "core/A.cpp" << "#include <QFile>" << false;
        QTest::newRow("net to core") << "net/N.cpp" << "#include \"core/C.h\"" << false;
        QTest::newRow("net to logic") << "net/N.cpp" << "#include \"instances/I.h\"" << true;
        QTest::newRow("net to shell") << "net/N.cpp" << "#include \"app/Application.h\"" << true;
        QTest::newRow("logic to ui") << "instances/X.cpp" << "#include \"ui/W.h\"" << true;
        QTest::newRow("logic to ui of a logic folder") << "java/J.cpp" << "#include \"branded/ui/V.h\"" << true;
        QTest::newRow("logic to shell") << "instances/X.cpp" << "#include \"app/Application.h\"" << false;
        QTest::newRow("logic to logic") << "branded/P.cpp" << "#include \"instances/I.h\"" << false;
        QTest::newRow("ui of a logic folder to ui") << "branded/ui/V.cpp" << "#include \"ui/W.h\"" << false;
        QTest::newRow("ui to logic") << "ui/W.cpp" << "#include \"instances/I.h\"" << false;
        QTest::newRow("shell to ui") << "app/Application.cpp" << "#include \"ui/W.h\"" << false;
        QTest::newRow("commented out") << "core/A.cpp" << "// #include \"net/B.h\"" << false;
    }

    void rules()
    {
        QFETCH(QString, file);
        QFETCH(QString, include);
        QFETCH(bool, violation);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char *existing : {"core/C.h", "net/B.h", "instances/I.h", "ui/W.h", "branded/ui/V.h", "app/Application.h"})
            writeFile(dir.filePath(existing), "#pragma once\n");
        writeFile(dir.filePath(file), "#pragma once\n" + include.toUtf8() + "\n");

        const QStringList found = violations(dir.path());
        QCOMPARE(found.size(), violation ? 1 : 0);
        if (violation)
            QVERIFY2(found.first().startsWith(file + ":2 includes "), qPrintable(found.first()));
    }

    void sourceTreeFollowsTheRules()
    {
        const QStringList found = violations(QStringLiteral(TH_SOURCE_DIR));
        QVERIFY2(found.isEmpty(), qPrintable("\n" + found.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(LayeringTest)
#include "tst_Layering.moc"
