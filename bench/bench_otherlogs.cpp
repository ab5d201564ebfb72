// A 12 MiB game log, plain and gzip-packed, opened in the other logs page (read, a level for
// every line, shown in the log view), against `wc -l` and `zcat | wc -l` over the same files in
// the same run.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchUtil.h"
#include "core/ApplicationServices.h"
#include "core/GZip.h"
#include "core/GlobalSettingKeys.h"
#include "core/INISettingsObject.h"
#include "ui/pageframework/PageContainer.h"
#include "ui/pages/instance/OtherLogsPage.h"
#include "ui/widgets/LogView.h"

namespace {

// Every line of the file is kept: the limit stands well above the file's line count.
constexpr int lineLimit = 400000;

// Puts itself in place as the global ApplicationServices for as long as it lives, so it has to be
// built before any page and outlive them all.
class Services final : public ApplicationServices {
public:
    explicit Services(const QString &file) : m_settings(std::make_shared<INISettingsObject>(file))
    {
        namespace Key = GlobalSettingKeys;
        // The settings file lies in a fresh temporary directory, so the values registered and set
        // here are the ones the log view runs with.
        m_settings->registerSettings(Key::ConsoleFontSize, Key::ConsoleOverflowStop);
        m_settings->registerSetting(Key::ConsoleFont, QStringLiteral("Monospace"));
        m_settings->registerSetting(Key::ConsoleMaxLines, lineLimit);
        m_settings->set(Key::ConsoleOverflowStop, false);
        // Comes last, so that whoever reaches the instance finds the settings already registered.
        ApplicationServices::setInstance(this);
    }
    ~Services() override { ApplicationServices::setInstance(nullptr); }
    std::shared_ptr<SettingsObject> settings() const override { return m_settings; }
    QNetworkAccessManager *network() const override { return nullptr; }
    HttpMetaCache *metacache() const override { return nullptr; }
    QString getUserAgent() const override { return {}; }
    QString getFlameAPIKey() const override { return {}; }
    QString getModrinthAPIToken() const override { return {}; }
    QString getMSAClientID() const override { return {}; }
    int capabilities() const override { return 0; }
    void updateCapabilities() override {}

private:
    std::shared_ptr<INISettingsObject> m_settings;
};

class Provider final : public BasePageProvider {
public:
    // Builds a new page on each call. The id "launcher-logs" has to match the one main() hands to
    // the container.
    QList<BasePage *> getPages() override
    {
        return {new OtherLogsPage(QStringLiteral("launcher-logs"), QStringLiteral("Launcher Logs"), QStringLiteral("Launcher-Logs"))};
    }
    QString dialogTitle() override { return {}; }
};

// Builds whole lines only, each ending in a newline, so counting newlines gives the line count.
// The text depends on nothing but the index, which makes every run measure the same bytes.
QByteArray gameLog()
{
    QByteArray log;
    log.reserve(OtherLogsPage::maxFileSize);
    const QByteArray levels[] = {"INFO", "WARN", "ERROR", "INFO", "DEBUG"};
    for (int i = 0;; ++i) {
        // For i = 61 this gives "[12:01:01] [Render thread/WARN]: [net.example.mod/]: Loaded 427
        // recipes for pack 61": 61 / 60 is minute 1, 61 % 5 picks the second level, and 61 * 7 is
        // 427.
        const QByteArray line = "[12:" + QByteArray::number(i / 60 % 60).rightJustified(2, '0') + ":" +
                                QByteArray::number(i % 60).rightJustified(2, '0') + "] [Render thread/" + levels[i % 5] +
                                "]: [net.example.mod/]: Loaded " + QByteArray::number(i * 7 % 1000) + " recipes for pack " +
                                QByteArray::number(i) + "\n";
        // Checked before appending, so the log ends at or just under maxFileSize and never with a
        // cut line.
        if (log.size() + line.size() > OtherLogsPage::maxFileSize)
            break;
        log += line;
    }
    return log;
}

// The time to open the box's entry `index` until the view has laid it out.
double openEntry(QComboBox *box, LogView *view, int index, int &lines)
{
    const double ms = Bench::bestOf(1, [&] {
        // A combo box signals only a change of index, so moving to entry 0 first makes the next
        // call a real change even if `index` was already selected.
        box->setCurrentIndex(0);
        box->setCurrentIndex(index);
        // Runs the events that the selection posted, so their work falls inside the measured time.
        QCoreApplication::processEvents();
    });
    // Text that ends in a newline leaves one empty block at the end: "a\nb\n" makes three blocks
    // for two lines.
    lines = view->document()->blockCount() - 1;
    return ms;
}

// `wc -l` over the file, or `zcat file | wc -l` for a packed one.
double countWithTools(const QString &file, bool packed)
{
    // Process start-up is part of the measured time, for one process or for both ends of the pipe.
    return Bench::bestOf(1, [&] {
        QProcess zcat;
        QProcess wc;
        if (packed) {
            // The pipe has to be set up before either process starts.
            zcat.setStandardOutputProcess(&wc);
            zcat.start(QStringLiteral("zcat"), {file});
            wc.start(QStringLiteral("wc"), {QStringLiteral("-l")});
        } else {
            wc.start(QStringLiteral("wc"), {QStringLiteral("-l"), file});
        }
        // zcat is waited for first, as wc can finish only once its input has ended. Each wait
        // gives up after 60 seconds.
        if (packed)
            zcat.waitForFinished(60000);
        wc.waitForFinished(60000);
    });
}

}  // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come before
    // it. No display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // The relative "logs" directory, and the entry names looked up below, resolve against the
    // temporary directory from here on.
    QDir::setCurrent(dir.path());
    QDir().mkpath(QStringLiteral("logs"));
    const QByteArray log = gameLog();
    QByteArray packed;
    GZip::zip(log, packed);
    const QString plainFile = dir.filePath(QStringLiteral("logs/big.log"));
    const QString packedFile = dir.filePath(QStringLiteral("logs/big.log.gz"));
    // Each QFile closes at the end of its turn, which flushes the content to disk before the page
    // or the tools read it.
    for (const auto &[path, content] : {std::pair{plainFile, log}, std::pair{packedFile, packed}}) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return 1;
    }

    {
        // Locals go in reverse order at the end of this block: the container with its page first,
        // the services last, all while the application still exists.
        Services services(dir.filePath(QStringLiteral("settings.cfg")));
        Provider provider;
        PageContainer container(&provider, QStringLiteral("launcher-logs"));
        container.resize(900, 600);
        container.show();
        // Lets the page finish opening before the first measured round.
        QCoreApplication::processEvents();
        // Both lookups go by object name and type, so they have to follow any renaming in the
        // page.
        auto *box = container.findChild<QComboBox *>(QStringLiteral("selectLogBox"));
        auto *view = container.findChild<LogView *>(QStringLiteral("text"));
        int plainLines = 0;
        int packedLines = 0;
        // Each page opening and its tool in turns, three rounds.
        Bench::Pair plain;
        Bench::Pair gzip;
        for (int round = 0; round < 3; ++round) {
            // findText() matches the whole text by default, so "logs/big.log" does not pick the
            // ".gz" entry. The lookup runs before openEntry() starts its clock.
            Bench::addRound(plain, openEntry(box, view, box->findText(QStringLiteral("logs/big.log")), plainLines),
                            countWithTools(plainFile, false));
            Bench::addRound(gzip, openEntry(box, view, box->findText(QStringLiteral("logs/big.log.gz")), packedLines),
                            countWithTools(packedFile, true));
        }
        const double plainMs = plain.oursMs;
        const double packedMs = gzip.oursMs;
        const double wcMs = plain.toolMs;
        const double zcatMs = gzip.toolMs;
        // Newlines are what `wc -l` counts too. The line counts compared with this are those of
        // the last round, and a mismatch is reported while the figures still print.
        const int expected = int(log.count('\n'));
        if (plainLines != expected || packedLines != expected)
            std::fprintf(stderr, "bench_otherlogs: %d and %d lines shown of %d\n", plainLines, packedLines, expected);
        Bench::print("otherlogs_plain_12mib", plainMs, "ms");
        Bench::print("otherlogs_gzip_12mib", packedMs, "ms");
        Bench::print("otherlogs_lines", expected, "lines");
        Bench::print("wc_plain_12mib", wcMs, "ms");
        Bench::print("zcat_wc_12mib", zcatMs, "ms");
        Bench::printRatio("otherlogs_plain_ratio_wc", plain);
        Bench::printRatio("otherlogs_gzip_ratio_zcat", gzip);
    }
    // Leaves the temporary directory before the destructor of `dir` deletes it.
    QDir::setCurrent(previous);
    return 0;
}
