#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestFiles.h"

// Settings ids are spelled once, in the key headers (core/GlobalSettingKeys.h and its kin, every
// file whose name ends in "Keys.h"); everywhere else the code names a key constant. This reads
// every source file of the program (all but tests/ and build folders) for a text literal given
// as the first argument of a settings call, and names the file and line of each.
namespace {

// Calls that are about settings whoever makes them, and the calls that count only on something
// that looks like a settings object: a name with "setting" in it (m_settings, globalSettings(),
// instance->settings()) or the short `s` the registries use.
const QString settingsOnlyCalls = QStringLiteral("setting|getSetting|registerSetting|registerSettings|getOrRegisterSetting|settingText");
const QString settingsObjectCalls = QStringLiteral("get|set|reset|contains|variant");
const QString receiver = QStringLiteral(R"((?:\b\w*[Ss]ettings?\w*\s*(?:\(\s*\))?|\bs)\s*(?:->|\.)\s*)");
// "id", u"id", QStringLiteral("id"), QLatin1String("id"), QString("id"), QString::fromLatin1("id"), ...
const QString literal = QStringLiteral("(?:QStringList\\s*)?\\{?\\s*"
                                       "(?:(?:QStringLiteral|QLatin1String(?:View)?|QLatin1StringView|QStringView|"
                                       "QString(?:::fromLatin1|::fromUtf8)?)\\s*\\(\\s*)?"
                                       "(?:u8|u|L)?\"([^\"\\\\]*)\"");

const QRegularExpression &settingsCall()
{
    static const QRegularExpression pattern(QStringLiteral(R"((?:\b(?:%1)|%2(?:%3))\s*\(\s*%4)")
                                                .arg(settingsOnlyCalls, receiver, settingsObjectCalls, literal));
    return pattern;
}

// The text with its comments blanked out (line breaks kept, so that offsets keep their lines);
// string and character literals stay as they are.
QString withoutComments(const QString &text)
{
    QString out = text;
    enum { Code, String, Char, Line, Block } state = Code;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        const QChar next = i + 1 < out.size() ? out.at(i + 1) : QChar();
        switch (state) {
        case Code:
            if (c == u'"')
                state = String;
            else if (c == u'\'')
                state = Char;
            else if (c == u'/' && next == u'/')
                state = Line;
            else if (c == u'/' && next == u'*')
                state = Block;
            break;
        case String:
        case Char:
            if (c == u'\\')
                ++i;
            else if (c == (state == String ? u'"' : u'\''))
                state = Code;
            break;
        case Line:
            if (c == u'\n')
                state = Code;
            break;
        case Block:
            if (c == u'*' && next == u'/') {
                out[i] = out[i + 1] = u' ';
                ++i;
                state = Code;
            }
            break;
        }
        if ((state == Line || state == Block) && out.at(i) != u'\n')
            out[i] = u' ';
    }
    return out;
}

bool isKeyHeader(const QString &relativePath)
{
    return relativePath.endsWith(QLatin1String("Keys.h"));
}

// "file:line: id" for each settings call with a literal id outside the key headers.
QStringList spelledIds(const QString &rootPath)
{
    const QDir root(rootPath);
    QStringList found;
    for (const QFileInfo &top : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The tests spell ids where that is clearer; build folders hold generated code.
        if (top.fileName() == QLatin1String("tests") || QFileInfo::exists(top.filePath() + QStringLiteral("/CMakeCache.txt")))
            continue;
        QDirIterator it(top.filePath(), {"*.h", "*.hpp", "*.cpp", "*.cc"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString relative = root.relativeFilePath(it.next());
            if (isKeyHeader(relative))
                continue;
            QFile file(root.filePath(relative));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = withoutComments(QString::fromUtf8(file.readAll()));
            for (auto match = settingsCall().globalMatch(text); match.hasNext();) {
                const auto hit = match.next();
                const int line = int(QStringView(text).left(hit.capturedStart()).count(u'\n')) + 1;
                found << QStringLiteral("%1:%2: %3").arg(relative).arg(line).arg(hit.captured(1));
            }
        }
    }
    return found;
}

}  // namespace

class SettingIdsTest : public QObject {
    Q_OBJECT

private slots:
    // A planted line in a tree of its own: the forms a spelled id takes, and the near misses
    // that are not one.
    void plantedLines_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("found");

        const auto spelled = [](const char *name, const char *file, const char *code, const char *id) {
            QTest::newRow(name) << file << QByteArray(code) << QStringLiteral("%1:3: %2").arg(QString::fromLatin1(file), QString::fromLatin1(id));
        };
        const auto kept = [](const char *name, const char *file, const char *code) {
            QTest::newRow(name) << file << QByteArray(code) << QString();
        };
        spelled("registration", "instances/I.cpp", "m_settings->registerSetting(QStringLiteral(\"name\"), QString());", "name");
        spelled("registration of older ids", "game/G.cpp", "s.registerSetting(QStringList{QStringLiteral(\"A\"), QStringLiteral(\"B\")});", "A");
        spelled("plain literal", "worlds/S.cpp", "settings->get(\"NumberOfConcurrentTasks\");", "NumberOfConcurrentTasks");
        spelled("QLatin1String", "ui/W.cpp", "globalSettings()->set(QLatin1String(\"Language\"), x);", "Language");
        spelled("fromLatin1", "app/A.cpp", "m_settings->get(QString::fromLatin1(\"JsonEditor\"));", "JsonEditor");
        spelled("UTF-16 literal", "core/C.cpp", "settings.reset(u\"PastebinURL\");", "PastebinURL");
        spelled("through a call", "launch/L.cpp", "instance->settings()->get(QStringLiteral(\"JavaPath\")).toString();", "JavaPath");
        spelled("short registry name", "app/R.cpp", "s.contains(QStringLiteral(\"Env\"));", "Env");
        spelled("getSetting on anything", "app/B.cpp", "connect(global->getSetting(QStringLiteral(\"IconsDir\")).get(), x);", "IconsDir");
        spelled("getOrRegisterSetting", "content/R.cpp", "owner->getOrRegisterSetting(QStringLiteral(\"UI/x_Page/Columns\"), QString());", "UI/x_Page/Columns");
        spelled("the instance's own call", "game/M.cpp", "setting(QStringLiteral(\"MaxMemAlloc\")).toInt();", "MaxMemAlloc");
        spelled("split over lines", "net/N.cpp", "settings->get(\n    QStringLiteral(\"RequestTimeout\"));", "RequestTimeout");
        spelled("in bench", "bench/B.cpp", "m_settings->registerSetting(QStringLiteral(\"MetaURLOverride\"), QString());", "MetaURLOverride");
        spelled("after a string that looks like a comment", "net/N.cpp", "const char *u = \"http://host.invalid\"; settings->get(\"Language\");", "Language");
        spelled("in a header", "ui/W.h", "inline QString f() { return settings->get(\"X\").toString(); }", "X");
        kept("a key constant", "launch/L.cpp", "settings->get(GlobalSettingKeys::JavaPath);");
        kept("an id made at run time", "content/R.cpp", "settings->get(key.id());");
        kept("a JSON object", "modplatform/P.cpp", "if (object.contains(QStringLiteral(\"name\"))) object.value(\"name\");");
        kept("a map", "core/C.cpp", "headers.set(\"Accept\", value); cache.get(\"x\");");
        kept("commented out", "core/C.cpp", "// settings->get(QStringLiteral(\"Language\"));\n/* s.set(\"Env\", x); */");
        kept("a key header", "core/GlobalSettingKeys.h", "inline QString x() { return s.get(\"Language\"); }");
        kept("a test", "tests/core/tst_C.cpp", "settings.get(\"Language\");");
    }

    void plantedLines()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, code);
        QFETCH(QString, found);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(TestFiles::write(dir.filePath(file), "#include \"x.h\"\n\n" + code + "\n"));
        QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("core/Other.cpp")), "void f() { settings->get(GlobalSettingKeys::Language); }\n"));
        QCOMPARE(spelledIds(dir.path()), found.isEmpty() ? QStringList() : QStringList{found});
    }

    void sourceTreeSpellsNoIds()
    {
        const QStringList found = spelledIds(QStringLiteral(TH_SOURCE_DIR));
        QVERIFY2(found.isEmpty(), qPrintable("settings ids spelled outside the key headers:\n" + found.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(SettingIdsTest)
#include "tst_SettingIds.moc"
