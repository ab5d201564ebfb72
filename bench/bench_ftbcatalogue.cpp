// The FTB catalogue of 500 packs from a local server, one request per pack as the FTB page
// loads it: the time to the first and to the last row, against curl fetching the same 501
// addresses in turn, in the same run. The catalogue comes over HTTPS with HTTP/2, as the
// platform serves it, from nginx with a certificate made for the run; curl takes the same way.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include "BenchServer.h"
#include "BenchUtil.h"
#include "ThreadTimes.h"
#include "core/Config.h"
#include "net/NetTestSupport.h"
#include "ui/newinstance/ftb/FtbCatalogue.h"
#include "ui/newinstance/ftb/FtbListModel.h"

namespace {

constexpr int packCount = 500;
const QString apiPath = QStringLiteral("/v1/modpacks/public");

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

struct Load {
    double firstRowMs = -1;
    double lastRowMs = -1;
    int rows = 0;
};

Load loadOnce()
{
    Ftb::ListModel model;
    Load load;
    const Bench::ThreadTimesReport report("catalogue");
    QElapsedTimer timer;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model, [&] {
        if (load.firstRowMs < 0)
            load.firstRowMs = timer.nsecsElapsed() / 1e6;
    });
    timer.start();
    model.request();
    while (model.isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    load.lastRowMs = timer.nsecsElapsed() / 1e6;
    load.rows = model.rowCount();
    return load;
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    QTemporaryDir dir;
    const QString served = dir.filePath(QStringLiteral("served"));
    const QString api = served + apiPath;
    QList<int> ids;
    for (int id = 1; id <= packCount; ++id) {
        ids << id;
        const QJsonObject pack = FtbCatalogue::pack(id, QStringLiteral("Pack %1").arg(id), {"1.0", "1.1", "2.0"}, id * 7, id * 3);
        if (!writeFile(QStringLiteral("%1/modpack/%2").arg(api).arg(id), QJsonDocument(pack).toJson(QJsonDocument::Compact)))
            return 1;
    }
    if (!writeFile(api + QStringLiteral("/modpack/all"), FtbCatalogue::ids(ids)))
        return 1;

    const auto nginx = Bench::Nginx::start(served, dir.filePath(QStringLiteral("nginx")));
    if (!nginx || !Bench::trustAuthority(nginx->certificates().authority)) {
        std::fprintf(stderr, "no local HTTPS server (nginx and openssl)\n");
        return 1;
    }
    QString base = nginx->base(Bench::Protocol::Http2);
    base.chop(1);
    qputenv("TORVELLAHOLD_FTB_API_BASE_URL", (base + apiPath).toUtf8());
    Config::reloadOverrides();

    QNetworkAccessManager network;
    TestApplication application;
    application.networkManager = &network;

    // curl asks for the same addresses one after the other, as one process.
    const QString config = dir.filePath(QStringLiteral("curl.cfg"));
    {
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(QStringLiteral("url = \"%1%2/modpack/all\"\noutput = \"/dev/null\"\n").arg(base, apiPath).toUtf8());
        for (int id : ids)
            file.write(QStringLiteral("url = \"%1%2/modpack/%3\"\noutput = \"/dev/null\"\n").arg(base, apiPath).arg(id).toUtf8());
    }
    const QStringList curlArguments = QStringList{"-s", "-f", "-K", config} + nginx->curlArguments(Bench::Protocol::Http2);

    // The catalogue and curl in turns; the catalogue's time is its own last row, timed inside.
    // A round of both takes about half a second, about as long as a busy moment of a shared
    // machine lasts: nine of them, so that each side has calm rounds to give its best.
    Load best;
    Bench::Pair pair;
    for (int round = 0; round < 9; ++round) {
        const Load load = loadOnce();
        if (load.rows != packCount) {
            std::fprintf(stderr, "the catalogue listed %d packs of %d\n", load.rows, packCount);
            return 1;
        }
        if (best.lastRowMs < 0 || load.lastRowMs < best.lastRowMs)
            best = load;
        QElapsedTimer timer;
        timer.start();
        const bool curlOk = Bench::runTool(QStringLiteral("curl"), curlArguments);
        Bench::addRound(pair, load.lastRowMs, timer.nsecsElapsed() / 1e6, curlOk);
        if (!curlOk) {
            std::fprintf(stderr, "curl failed\n");
            return 1;
        }
    }

    Bench::print("ftb_catalogue_first_row", best.firstRowMs, "ms");
    Bench::print("ftb_catalogue_last_row", best.lastRowMs, "ms");
    Bench::print("ftb_catalogue_curl", pair.toolMs, "ms");
    Bench::printRatio("ftb_catalogue_ratio_curl", pair);
    return 0;
}
