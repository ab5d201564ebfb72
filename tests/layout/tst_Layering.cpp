#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The same rules as the dependency levels in the top CMakeLists.txt: core/ needs nothing above
// it, net/ only core/; the logic folders never reach the interface (ui/) or the shell (app/),
// and neither they nor the foundation include a Qt Widgets header. Among the logic folders a
// folder includes only folders of a lower rank and itself, so no two folders need each other.
// ui/ never includes app/; app/ may use ui/. Inside ui/ the folders have ranks of their own under
// the same rule, a file directly in ui/ counting as a folder by its name. Only the interface and
// the shell, one library, see widgets. Tests of the logic keep to the logic's rules. The linker
// holds the libraries to the same levels; this says where a rule was broken.
namespace {

// The logic folders by rank, as the top CMakeLists.txt lists them.
const QMap<QString, int> logicRanks = {
    {"instances", 1}, {"versions", 1}, {"accounts", 1}, {"modindex", 1},
    {"java", 2},      {"worlds", 2},   {"content", 2},
    {"game", 3},
    {"launch", 4},
    {"modplatform", 5},
    {"branded", 6},
};

// The interface's folders by rank, as the top CMakeLists.txt lists them. A file directly in ui/
// ranks by its name.
const QMap<QString, int> interfaceRanks = {
    {"messagebox", 1},     {"desktop", 1},    {"themes", 1},       {"translations", 1}, {"icons", 1},
    {"Markdown", 1},       {"GlobalSettingsEvents", 1},
    {"InterfaceServices", 2},
    {"ApplicationLists", 3}, {"widgets", 3},
    {"pageframework", 4},  {"instanceview", 4},
    {"dialogs", 5},
    {"java", 6},           {"loaders", 6},    {"download", 6},     {"skins", 6},
    {"settings", 7},       {"newinstance", 7},
    {"pages", 8},          {"setupwizard", 8}, {"mainwindow", 8},  {"branded", 8},
    {"instancewindow", 9}, {"InterfaceSeams", 9},
};

enum class Layer { Core, Net, Logic, Interface, Shell, LogicTest, InterfaceTest, Other };

struct Place {
    Layer layer = Layer::Other;
    QString folder;  // the logic folder, for Layer::Logic; the folder under ui/, for Layer::Interface
};

Place placeOf(const QString &relativePath)
{
    const QStringList parts = relativePath.split(u'/');
    const QString top = parts.value(0);
    if (top == "core")
        return {Layer::Core, top};
    if (top == "net")
        return {Layer::Net, top};
    if (top == "ui")
        return {Layer::Interface, parts.size() == 2 ? QFileInfo(parts.at(1)).completeBaseName() : parts.at(1)};
    if (top == "app")
        return {Layer::Shell, top};
    if (logicRanks.contains(top))
        return {Layer::Logic, top};
    if (top == "tests") {
        // The tests of the interface and the shell, the interface's test support and the fuzz
        // targets of the interface's readers.
        const QString folder = parts.value(1);
        if (folder == "ui" || folder == "app" || ((folder == "support" || folder == "fuzz") && parts.value(2) == "ui" && parts.size() > 3))
            return {Layer::InterfaceTest, folder};
        return {parts.size() > 2 ? Layer::LogicTest : Layer::Other, folder};
    }
    return {};
}

bool mayInclude(const Place &from, const Place &to)
{
    switch (from.layer) {
    case Layer::Core: return to.layer == Layer::Core;
    case Layer::Net: return to.layer == Layer::Core || to.layer == Layer::Net;
    case Layer::Logic:
        if (to.layer == Layer::Logic)
            return to.folder == from.folder || logicRanks.value(to.folder) < logicRanks.value(from.folder);
        return to.layer == Layer::Core || to.layer == Layer::Net || to.layer == Layer::Other;
    case Layer::Interface:
        // A folder without a rank may include nothing of ui/, nor be included, until it has one.
        if (to.layer == Layer::Interface)
            return to.folder == from.folder
                || (interfaceRanks.contains(from.folder) && interfaceRanks.contains(to.folder)
                    && interfaceRanks.value(to.folder) < interfaceRanks.value(from.folder));
        return to.layer != Layer::Shell && to.layer != Layer::LogicTest && to.layer != Layer::InterfaceTest;
    case Layer::LogicTest: return to.layer != Layer::Interface && to.layer != Layer::Shell && to.layer != Layer::InterfaceTest;
    default: return true;
    }
}

bool mayIncludeWidgets(const Place &from)
{
    return from.layer == Layer::Interface || from.layer == Layer::Shell || from.layer == Layer::InterfaceTest || from.layer == Layer::Other;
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
    const QStringList folders = QStringList{"core", "net", "ui", "app", "tests"} + logicRanks.keys();
    QStringList sources;
    for (const QString &folder : folders) {
        QDirIterator it(root.filePath(folder), {"*.h", "*.hpp", "*.cpp", "*.cc"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            sources << root.relativeFilePath(it.next());
    }
    for (const QString &relative : sources) {
        const Place from = placeOf(relative);
        if (from.layer == Layer::Other)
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
            if (!target.isEmpty() && !mayInclude(from, placeOf(target)))
                found << QStringLiteral("%1:%2 includes %3").arg(relative).arg(lineNumber).arg(target);
            else if (target.isEmpty() && !mayIncludeWidgets(from) && isWidgetHeader(include, qtHeaders))
                found << QStringLiteral("%1:%2 includes the widget header %3").arg(relative).arg(lineNumber).arg(include);
        }
    }
    return found;
}

// The ranks the build file's comment lines state ("#   <prefix>rank N  folder/ folder/ ...").
QMap<QString, int> statedRanks(const QString &buildFile, const QString &prefix)
{
    const QRegularExpression rankLine(QStringLiteral(R"(^#\s+%1rank (\d+)\s+(.+)$)").arg(QRegularExpression::escape(prefix)),
                                      QRegularExpression::MultilineOption);
    QMap<QString, int> stated;
    for (auto it = rankLine.globalMatch(buildFile); it.hasNext();) {
        const auto match = it.next();
        for (const QString &folder : match.captured(2).split(u' ', Qt::SkipEmptyParts))
            stated.insert(folder.chopped(folder.endsWith(u'/') ? 1 : 0), match.captured(1).toInt());
    }
    return stated;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

const char *const treeFiles[] = {"core/C.h",         "net/B.h",        "instances/I.h",       "versions/V.h",
                                 "java/J.h",         "worlds/W.h",     "content/R.h",         "game/G.h",
                                 "launch/L.h",       "modplatform/P.h", "ui/W.h",              "app/Application.h",
                                 "tests/support/F.h", "tests/support/ui/M.h", "ui/Markdown.h", "ui/InterfaceSeams.h",
                                 "ui/widgets/Wd.h",  "ui/pageframework/F.h", "ui/dialogs/D.h", "ui/pages/P.h"};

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
        QTest::newRow("logic includes no higher rank") << "game/G.cpp" << "#include \"launch/L.h\"" << "#include \"content/R.h\"";
        QTest::newRow("logic includes no folder of its own rank") << "java/J.cpp" << "#include \"worlds/W.h\"" << "#include \"versions/V.h\"";
        QTest::newRow("logic includes no higher rank, relative") << "content/X.cpp" << "#include \"../game/G.h\"" << "#include \"../instances/I.h\"";
        QTest::newRow("ui includes no app/") << "ui/dialogs/D.cpp" << "#include \"app/Application.h\"" << "#include \"branded/S.h\"";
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
        QTest::newRow("ui includes no higher ui rank") << "ui/widgets/X.cpp" << "#include \"ui/dialogs/D.h\"" << "#include \"ui/Markdown.h\"";
        QTest::newRow("ui includes no ui folder of its own rank") << "ui/mainwindow/M.cpp" << "#include \"ui/pages/P.h\""
                                                                  << "#include \"ui/dialogs/D.h\"";
        QTest::newRow("the page framework includes no page, relative") << "ui/pageframework/X.cpp" << "#include \"../pages/P.h\""
                                                                       << "#include \"../widgets/Wd.h\"";
        QTest::newRow("a file directly in ui/ ranks by its name") << "ui/Markdown.cpp" << "#include \"ui/widgets/Wd.h\""
                                                                  << "#include \"Markdown.h\"";
        QTest::newRow("a ui folder without a rank includes nothing of ui/") << "ui/unranked/U.cpp" << "#include \"ui/Markdown.h\""
                                                                            << "#include \"instances/I.h\"";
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
        QTest::newRow("logic to shell") << "instances/X.cpp" << "#include \"app/Application.h\"" << true;
        QTest::newRow("logic to shell, relative") << "instances/X.cpp" << "#include \"../app/Application.h\"" << true;
        QTest::newRow("logic to a lower rank") << "branded/P.cpp" << "#include \"instances/I.h\"" << false;
        QTest::newRow("logic to its own folder") << "game/X.cpp" << "#include \"game/G.h\"" << false;
        QTest::newRow("logic to its own folder, sibling") << "game/X.cpp" << "#include \"G.h\"" << false;
        QTest::newRow("logic to the rank above") << "launch/X.cpp" << "#include \"modplatform/P.h\"" << true;
        QTest::newRow("logic to the rank below") << "launch/X.cpp" << "#include \"game/G.h\"" << false;
        QTest::newRow("logic, lowest rank, to the highest") << "instances/X.cpp" << "#include \"modplatform/P.h\"" << true;
        QTest::newRow("logic to Gui") << "branded/P.cpp" << "#include <QImage>" << false;
        QTest::newRow("ui to logic") << "ui/W.cpp" << "#include \"instances/I.h\"" << false;
        QTest::newRow("ui to shell") << "ui/W.cpp" << "#include \"app/Application.h\"" << true;
        QTest::newRow("ui to shell, relative") << "ui/pages/X.cpp" << "#include \"../../app/Application.h\"" << true;
        QTest::newRow("ui to the highest logic rank") << "ui/W.cpp" << "#include \"modplatform/P.h\"" << false;
        QTest::newRow("ui to a lower ui rank") << "ui/pages/X.cpp" << "#include \"ui/pageframework/F.h\"" << false;
        QTest::newRow("ui, lowest rank, to the highest") << "ui/Markdown.cpp" << "#include \"ui/InterfaceSeams.h\"" << true;
        QTest::newRow("ui to the top file from the top rank") << "ui/pages/X.cpp" << "#include \"ui/InterfaceSeams.h\"" << true;
        QTest::newRow("shell to ui") << "app/Application.cpp" << "#include \"ui/W.h\"" << false;
        QTest::newRow("shell to widgets") << "app/Application.cpp" << "#include <QApplication>" << false;
        QTest::newRow("interface test to widgets") << "tests/ui/branded/tst_V.cpp" << "#include <QPushButton>" << false;
        QTest::newRow("shell test to the shell") << "tests/app/tst_A.cpp" << "#include \"app/Application.h\"" << false;
        QTest::newRow("logic test to any logic rank") << "tests/instances/tst_I.cpp" << "#include \"modplatform/P.h\"" << false;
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

    // The ranks the build file states for the architecture are the ranks this test enforces, and
    // they name every logic folder the build compiles and every folder and file directly in ui/.
    void ranksMatchTheBuildFile()
    {
        QFile file(QStringLiteral(TH_SOURCE_DIR "/CMakeLists.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QCOMPARE(statedRanks(text, QString()), logicRanks);
        QCOMPARE(statedRanks(text, QStringLiteral("ui ")), interfaceRanks);
        const QDir interface(QStringLiteral(TH_SOURCE_DIR "/ui"));
        QStringList present = interface.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QFileInfo &source : interface.entryInfoList({"*.h", "*.cpp"}, QDir::Files))
            present << source.completeBaseName();
        present.removeDuplicates();
        present.sort();
        QCOMPARE(present, interfaceRanks.keys());
        static const QRegularExpression folderList(QStringLiteral(R"(set\(TH_LOGIC_FOLDERS ([^)]+)\))"));
        const auto match = folderList.match(text);
        QVERIFY(match.hasMatch());
        QStringList built = match.captured(1).split(u' ', Qt::SkipEmptyParts);
        built.sort();
        QCOMPARE(built, logicRanks.keys());
    }

    void sourceTreeFollowsTheRules()
    {
        const QStringList found = violations(QStringLiteral(TH_SOURCE_DIR), m_qtHeaders);
        QVERIFY2(found.isEmpty(), qPrintable("\n" + found.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(LayeringTest)
#include "tst_Layering.moc"
