#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The same rules as the dependency levels in the top CMakeLists.txt: core/ needs nothing above
// it, net/ only core/; the logic folders never reach the interface (ui/, every <folder>/ui/)
// or the shell (app/), and neither they nor the foundation include a Qt Widgets header. Only
// the interface and the shell, one library, see widgets. Tests of the logic keep to the logic's
// rules. The linker holds the libraries to the same levels; this says where a rule was broken.
namespace {

const QStringList logicFolders = {"instances", "game", "java", "accounts", "launch", "content",
                                  "worlds", "modplatform", "branded"};

enum class Layer { Core, Net, Logic, Interface, Shell, LogicTest, Other };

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
    if (top == "tests") {
        // The tests of the interface: tests/ui/, tests/app/ and every tests/<folder>/ui/.
        const QString folder = parts.value(1);
        if (folder == "ui" || folder == "app" || (parts.size() > 3 && parts.value(2) == "ui"))
            return Layer::Interface;
        return parts.size() > 2 ? Layer::LogicTest : Layer::Other;
    }
    return Layer::Other;
}

bool mayInclude(Layer from, Layer to)
{
    switch (from) {
    case Layer::Core: return to == Layer::Core;
    case Layer::Net: return to == Layer::Core || to == Layer::Net;
    case Layer::Logic: return to == Layer::Core || to == Layer::Net || to == Layer::Logic || to == Layer::Other;
    case Layer::LogicTest: return to != Layer::Interface && to != Layer::Shell;
    default: return true;
    }
}

bool mayIncludeWidgets(Layer from)
{
    return from == Layer::Interface || from == Layer::Shell || from == Layer::Other;
}

// Resolves an include the way the compiler would with the project root and tests/ on the
// include path: first beside the including file (quoted form only), then from the root, then
// from tests/. Includes that resolve to nothing in the tree (Qt, the standard library,
// generated files) are not ours.
QString resolve(const QDir &root, const QString &includingFile, const QString &include, bool quoted)
{
    QStringList candidates;
    if (quoted)
        candidates << QFileInfo(root.filePath(includingFile)).dir().filePath(include);
    candidates << root.filePath(include);
    if (includingFile.startsWith(QLatin1String("tests/")))
        candidates << root.filePath(QStringLiteral("tests/") + include);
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

// Whether the include names a header of Qt's widget modules, in any of its forms: <QWidget>,
// <QtWidgets/QWidget>, <QtWidgets>, <QtOpenGLWidgets/QOpenGLWidget>. Qt's own include folder
// says which class headers belong to which module.
bool isWidgetHeader(const QString &include, const QString &qtHeaders)
{
    static const QStringList modules = {QStringLiteral("QtWidgets"), QStringLiteral("QtOpenGLWidgets")};
    const QString module = include.section(u'/', 0, 0);
    if (modules.contains(module))
        return true;
    if (include.contains(u'/'))
        return false;
    for (const QString &widgetModule : modules) {
        if (QFileInfo(QDir(qtHeaders).filePath(widgetModule + u'/' + include)).isFile())
            return true;
    }
    return false;
}

QStringList violations(const QString &rootPath, const QString &qtHeaders)
{
    static const QRegularExpression includeLine(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
    const QDir root(QFileInfo(rootPath).canonicalFilePath());
    QStringList found;
    const QStringList folders = QStringList{"core", "net", "ui", "app", "tests"} + logicFolders;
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
            const QString include = match.captured(2);
            const bool quoted = match.captured(1) == "\"";
            const QString target = resolve(root, relative, include, quoted);
            if (!target.isEmpty() && !mayInclude(from, layerOf(target)))
                found << QStringLiteral("%1:%2 includes %3").arg(relative).arg(lineNumber).arg(target);
            else if (target.isEmpty() && !mayIncludeWidgets(from) && isWidgetHeader(include, qtHeaders))
                found << QStringLiteral("%1:%2 includes the widget header %3").arg(relative).arg(lineNumber).arg(include);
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

const char *const treeFiles[] = {"core/C.h", "net/B.h", "instances/I.h", "ui/W.h", "branded/ui/V.h", "app/Application.h",
                                 "tests/support/F.h", "tests/support/ui/M.h"};

}  // namespace

class LayeringTest : public QObject {
    Q_OBJECT

    QString m_qtHeaders;

    // The violations of a tree that holds the usual headers and `file` with `include`.
    QStringList violationsOf(const QString &file, const QString &include)
    {
        QTemporaryDir dir;
        if (!dir.isValid())
            return {QStringLiteral("no temporary folder")};
        for (const char *existing : treeFiles)
            writeFile(dir.filePath(existing), "#pragma once\n");
        writeFile(dir.filePath(file), "#pragma once\n" + include.toUtf8() + "\n");
        return violations(dir.path(), m_qtHeaders);
    }

private slots:
    void initTestCase()
    {
        m_qtHeaders = QLibraryInfo::path(QLibraryInfo::HeadersPath);
        QVERIFY2(QFileInfo(QDir(m_qtHeaders).filePath(QStringLiteral("QtWidgets/QWidget"))).isFile(), qPrintable(m_qtHeaders));
    }

    // One row per rule: an include that breaks it, and the nearest include that does not.
    void rules_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("broken");
        QTest::addColumn<QString>("kept");

        QTest::newRow("core includes only core") << "core/A.cpp" << "#include \"net/B.h\"" << "#include \"core/C.h\"";
        QTest::newRow("net includes only core and net") << "net/N.cpp" << "#include \"instances/I.h\"" << "#include \"core/C.h\"";
        QTest::newRow("logic includes no ui/") << "instances/X.cpp" << "#include \"ui/W.h\"" << "#include \"instances/I.h\"";
        QTest::newRow("logic includes no <folder>/ui/") << "java/J.cpp" << "#include \"branded/ui/V.h\"" << "#include \"net/B.h\"";
        QTest::newRow("logic includes no app/") << "game/G.cpp" << "#include \"app/Application.h\"" << "#include \"core/C.h\"";
        QTest::newRow("logic includes no Qt Widgets header") << "content/M.h" << "#include <QMenu>" << "#include <QAbstractListModel>";
        QTest::newRow("logic includes no Qt Widgets header by module path") << "launch/L.cpp" << "#include <QtWidgets/QApplication>"
                                                                            << "#include <QtGui/QGuiApplication>";
        QTest::newRow("logic includes no OpenGL widget header") << "branded/S.cpp" << "#include <QOpenGLWidget>" << "#include <QOpenGLContext>";
        QTest::newRow("only the interface and the shell include widgets: not core") << "core/A.cpp" << "#include <QWidget>"
                                                                                   << "#include <QWindow>";
        QTest::newRow("only the interface and the shell include widgets: not net") << "net/N.cpp" << "#include <QtWidgets>"
                                                                                  << "#include <QtNetwork>";
        QTest::newRow("logic tests include no interface") << "tests/game/tst_G.cpp" << "#include \"ui/W.h\"" << "#include \"instances/I.h\"";
        QTest::newRow("logic tests include no interface test support") << "tests/core/tst_C.cpp" << "#include \"support/ui/M.h\""
                                                                       << "#include \"support/F.h\"";
        QTest::newRow("logic tests include no widget header") << "tests/launch/tst_L.cpp" << "#include <QPushButton>" << "#include <QSignalSpy>";
    }

    void rules()
    {
        QFETCH(QString, file);
        QFETCH(QString, broken);
        QFETCH(QString, kept);

        const QStringList found = violationsOf(file, broken);
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.first().startsWith(file + ":2 includes "), qPrintable(found.first()));
        QCOMPARE(violationsOf(file, kept), QStringList());
    }

    // Where each layer may reach, include by include.
    void includes_data()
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
        QTest::newRow("logic to shell") << "instances/X.cpp" << "#include \"app/Application.h\"" << true;
        QTest::newRow("logic to shell, relative") << "instances/X.cpp" << "#include \"../app/Application.h\"" << true;
        QTest::newRow("logic to logic") << "branded/P.cpp" << "#include \"instances/I.h\"" << false;
        QTest::newRow("logic to Gui") << "branded/P.cpp" << "#include <QImage>" << false;
        QTest::newRow("ui of a logic folder to ui") << "branded/ui/V.cpp" << "#include \"ui/W.h\"" << false;
        QTest::newRow("ui of a logic folder to widgets") << "branded/ui/V.cpp" << "#include <QPushButton>" << false;
        QTest::newRow("ui to logic") << "ui/W.cpp" << "#include \"instances/I.h\"" << false;
        QTest::newRow("ui to shell") << "ui/W.cpp" << "#include \"app/Application.h\"" << false;
        QTest::newRow("shell to ui") << "app/Application.cpp" << "#include \"ui/W.h\"" << false;
        QTest::newRow("shell to widgets") << "app/Application.cpp" << "#include <QApplication>" << false;
        QTest::newRow("interface test to widgets") << "tests/branded/ui/tst_V.cpp" << "#include <QPushButton>" << false;
        QTest::newRow("commented out") << "core/A.cpp" << "// #include \"net/B.h\"" << false;
        QTest::newRow("widget header commented out") << "game/G.cpp" << "// #include <QMenu>" << false;
    }

    void includes()
    {
        QFETCH(QString, file);
        QFETCH(QString, include);
        QFETCH(bool, violation);

        const QStringList found = violationsOf(file, include);
        QCOMPARE(found.size(), violation ? 1 : 0);
        if (violation)
            QVERIFY2(found.first().startsWith(file + ":2 includes "), qPrintable(found.first()));
    }

    void sourceTreeFollowsTheRules()
    {
        const QStringList found = violations(QStringLiteral(TH_SOURCE_DIR), m_qtHeaders);
        QVERIFY2(found.isEmpty(), qPrintable("\n" + found.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(LayeringTest)
#include "tst_Layering.moc"
