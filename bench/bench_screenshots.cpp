// The screenshots page over 2,000 screenshots of 1920x1080: the time until every file has its
// thumbnail and the longest stall of the GUI thread meanwhile, against ImageMagick making the
// same 256-pixel thumbnails of the same files (mogrify -thumbnail 256x256, one process for all
// files, so that 2,000 process starts do not count against it).
#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>

#include "BenchUtil.h"
#include "ui/pageframework/PageContainer.h"
#include "ui/pages/instance/ScreenshotsPage.h"

namespace {

// The number of screenshots; a first argument gives another, for a quick look.
int shots = 2000;
// Distinct pictures; the rest are copies, each a file of its own to the page and the tool.
constexpr int variants = 8;

// A picture that compresses like a screenshot more than a flat colour does: gradients under
// a fine pattern.
QImage screenshot(int variant)
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x + variant * 31) * 255 / 1920, y * 255 / 1080, ((x ^ y) + variant * 17) & 0xff);
    }
    return image;
}

bool makeShots(const QString &folder)
{
    QDir().mkpath(folder);
    QStringList originals;
    for (int i = 0; i < variants; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("shot-%1.png").arg(i, 4, 10, QLatin1Char('0')));
        if (!screenshot(i).save(path, "PNG"))
            return false;
        originals << path;
    }
    for (int i = variants; i < shots; ++i) {
        if (!QFile::copy(originals.at(i % variants), QDir(folder).filePath(QStringLiteral("shot-%1.png").arg(i, 4, 10, QLatin1Char('0')))))
            return false;
    }
    return true;
}

class OnePage final : public BasePageProvider {
public:
    explicit OnePage(BasePage *page) : m_page(page) {}
    QList<BasePage *> getPages() override { return {m_page}; }
    QString dialogTitle() override { return QStringLiteral("Screenshots"); }

private:
    BasePage *m_page;
};

struct Figures {
    double allMs = -1;
    double worstStallMs = 0;
    // What the GUI thread itself ran during that stall, and how often the system took the core
    // from it meanwhile: a stall far longer than its own time is the machine's, not the page's.
    double worstStallCpuMs = 0;
    long worstStallPreempted = 0;
    int thumbnails = 0;
};

// Opens the page, asks for every decoration once (as a view scrolled over the whole folder
// does) and runs the event loop until each row has reported its thumbnail.
Figures runPage(const QString &folder)
{
    Figures figures;
    auto *page = new ScreenshotsPage(folder);
    OnePage provider(page);
    PageContainer container(&provider, QStringLiteral("screenshots"));
    container.resize(1000, 700);
    container.show();
    auto *view = page->findChild<QListView *>(QStringLiteral("listView"));

    // Heard from before the event loop first turns: the view paints the first rows while the
    // folder is still being listed, and their thumbnails may end before the listing does.
    QAbstractItemModel *model = view->model();
    if (!model)
        return figures;
    // By path: the rows move as the folder model learns the files' details.
    QSet<QString> done;
    QObject::connect(model, &QAbstractItemModel::dataChanged, model, [&done](const QModelIndex &first, const QModelIndex &, const QList<int> &roles) {
        if (roles.contains(Qt::DecorationRole))
            done.insert(first.data(Qt::UserRole + 1).toString());
    });

    QElapsedTimer clock;
    clock.start();
    // The folder model lists the files on a thread of its own.
    while (model->rowCount(view->rootIndex()) < shots) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (clock.elapsed() > 120000)
            return figures;
    }
    for (int row = 0; row < shots; ++row)
        (void)model->index(row, 0, view->rootIndex()).data(Qt::DecorationRole);

    // The GUI thread's longest gap between two turns of the event loop.
    const auto threadCpuMs = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    };
    const auto preemptions = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_nivcsw;
    };
    QElapsedTimer sinceLastTurn;
    sinceLastTurn.start();
    double cpuAtLastTurn = threadCpuMs();
    long preemptedAtLastTurn = preemptions();
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double stall = sinceLastTurn.nsecsElapsed() / 1e6;
        const double cpu = threadCpuMs();
        const long preempted = preemptions();
        if (stall > figures.worstStallMs) {
            figures.worstStallMs = stall;
            figures.worstStallCpuMs = cpu - cpuAtLastTurn;
            figures.worstStallPreempted = preempted - preemptedAtLastTurn;
        }
        sinceLastTurn.restart();
        cpuAtLastTurn = cpu;
        preemptedAtLastTurn = preempted;
    });
    ticker.start(1);
    while (done.size() < shots && clock.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ticker.stop();
    figures.allMs = clock.nsecsElapsed() / 1e6;
    figures.thumbnails = int(done.size());
    return figures;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // The lines as they come: the tool's part takes minutes.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication application(argc, argv);
    if (argc > 1 && QByteArray(argv[1]).toInt() > variants)
        shots = QByteArray(argv[1]).toInt();
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("screenshots"));
    if (!dir.isValid() || !makeShots(folder)) {
        std::fprintf(stderr, "bench_screenshots: could not write the screenshots\n");
        return 1;
    }

    const Figures page = runPage(folder);
    std::printf("screenshots_files: %d files\n", shots);
    std::printf("screenshots_page_thumbnails: %d files\n", page.thumbnails);
    std::printf("screenshots_page_all_thumbnails: %.0f ms\n", page.allMs);
    std::printf("screenshots_page_longest_stall: %.1f ms\n", page.worstStallMs);
    std::printf("screenshots_page_longest_stall_gui_cpu: %.1f ms\n", page.worstStallCpuMs);
    std::printf("screenshots_page_longest_stall_preempted: %ld times\n", page.worstStallPreempted);
    // A page that did not end every thumbnail measured its time-out, not its work: no ratio.
    if (page.thumbnails != shots) {
        std::printf("screenshots_page: %d of %d thumbnails never ended; no ratio\n", shots - page.thumbnails, shots);
        return 1;
    }

    const QString out = dir.filePath(QStringLiteral("thumbnails"));
    QDir().mkpath(out);
    bool toolRan = false;
    const double toolMs = Bench::bestOf(1, [&] {
        // Past the shared helper's ten minutes: ImageMagick takes about a fifth of a second a file.
        QProcess mogrify;
        mogrify.setProcessChannelMode(QProcess::MergedChannels);
        mogrify.start(QStringLiteral("mogrify"), {QStringLiteral("-path"), out, QStringLiteral("-thumbnail"), QStringLiteral("256x256"),
                                                  QDir(folder).filePath(QStringLiteral("*.png"))});
        toolRan = mogrify.waitForFinished(-1) && mogrify.exitStatus() == QProcess::NormalExit && mogrify.exitCode() == 0;
    });
    const int made = int(QDir(out).entryList(QDir::Files).size());
    if (!toolRan || made != shots) {
        std::printf("screenshots_imagemagick: missing (install imagemagick)\n");
        return 0;
    }
    std::printf("screenshots_imagemagick_thumbnails: %.0f ms\n", toolMs);
    // One round each: the tool's side alone takes minutes.
    Bench::Pair pair;
    Bench::addRound(pair, page.allMs, toolMs);
    Bench::printRatio("screenshots_ratio_imagemagick", pair);
    return 0;
}
