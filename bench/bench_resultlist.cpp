// A download page's result list: 1,000 projects with their icons at hand, painted by the
// project delegate, beside a mods folder of 500 installed mods with metadata, which the
// "installed" role of every row scans. Against the same rows in a QStandardItemModel (the
// installed mark worked out beforehand) with the same delegate. Prints the time to paint every
// row once, page by page, and of one scroll step with its repaint.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QPixmapCache>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchUtil.h"
#include "content/Mod.h"
#include "content/ModFolderModel.h"
#include "core/Config.h"
#include "game/InstanceTestSupport.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "modindex/Packwiz.h"
#include "modplatform/modrinth/ModrinthAPI.h"
#include "net/NetTestSupport.h"
#include "support/TestFiles.h"
#include "ui/InterfaceServices.h"
#include "ui/download/ModModel.h"
#include "ui/widgets/ProjectItemDelegate.h"

namespace {

constexpr int results = 1000;
constexpr int installed = 500;

class Launcher final : public InterfaceServices {
public:
    IconList *icons() const override { return nullptr; }
    LogModel *logModel() const override { return nullptr; }
    QIcon logo() const override { return {}; }
};

QString logoUrl(int i)
{
    return QStringLiteral("https://cdn.example/icons/%1.png").arg(i);
}

QString projectId(int i)
{
    return QStringLiteral("project%1").arg(i);
}

QString description(int i)
{
    return QStringLiteral("Project number %1 adds blocks, items and a few mechanics that fit beside the others of the list.").arg(i);
}

// Answers every request with one reply, the search result page, on 127.0.0.1.
class OneReplyServer : public QTcpServer {
public:
    explicit OneReplyServer(QByteArray body) : m_body(std::move(body))
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                                  + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
                    socket->disconnectFromHost();
                });
            }
        });
    }

private:
    QByteArray m_body;
};

// Paints every row once, a viewport page at a time.
void paintAll(QListView &view)
{
    QScrollBar *bar = view.verticalScrollBar();
    for (int value = 0;; value += view.viewport()->height()) {
        bar->setValue(qMin(value, bar->maximum()));
        view.viewport()->repaint();
        if (value >= bar->maximum())
            break;
    }
}

void scrollStep(QListView &view)
{
    QScrollBar *bar = view.verticalScrollBar();
    bar->setValue(bar->maximum() / 2 + (bar->value() == bar->maximum() / 2 ? bar->singleStep() : 0));
    view.viewport()->repaint();
}

struct Figures {
    double fullMs = 0;
    double stepMs = 0;
};

void showList(QListView &view, QAbstractItemModel *model, ProjectItemDelegate &delegate)
{
    view.setItemDelegate(&delegate);
    view.setModel(model);
    view.setIconSize(QSize(48, 48));
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setUniformItemSizes(true);
    view.resize(700, 600);
    view.show();
    QCoreApplication::processEvents();
    paintAll(view);
}

// One round of both figures, each the best of its runs.
Figures measure(QListView &view)
{
    Figures figures;
    figures.fullMs = Bench::bestOf(3, [&] { paintAll(view); });
    figures.stepMs = Bench::bestOf(50, [&] { scrollStep(view); });
    return figures;
}

}  // namespace

int main(int argc, char **argv)
{
    Bench::offscreenUnlessNamed();
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QPixmapCache::setCacheLimit(256 * 1024);

    QTemporaryDir tmp;
    QNetworkAccessManager network;
    TestApplication services;
    services.networkManager = &network;
    Launcher launcher;
    InterfaceServices::setInstance(&launcher);

    // The game instance with Fabric and its 500 installed mods, every other result among them.
    const QString root = tmp.filePath("instance");
    QDir().mkpath(root + "/minecraft/mods");
    auto global = std::make_shared<INISettingsObject>(tmp.filePath("global.cfg"));
    global->registerSetting(GlobalSettingKeys::ModMetadataDisabled, false);
    GameInstanceTests::registerGameSettings(*global);
    MinecraftInstance instance(global, std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
    const QJsonArray components{QJsonObject{{"uid", "net.minecraft"}, {"version", "1.20.1"}, {"cachedVersion", "1.20.1"}, {"important", true}},
                                QJsonObject{{"uid", "net.fabricmc.fabric-loader"}, {"version", "1.0"}, {"cachedVersion", "1.0"}}};
    TestFiles::write(root + "/kvl-pack.json", QJsonDocument(QJsonObject{{"formatVersion", 1}, {"components", components}}).toJson());
    instance.getPackProfile()->load();
    ModFolderModel *mods = instance.loaderModList();
    for (int i = 0; i < installed; ++i) {
        Packwiz::V1::Mod record;
        record.slug = QStringLiteral("installed-%1").arg(i);
        record.name = record.slug;
        record.filename = record.slug + ".jar";
        record.provider = ModPlatform::ResourceProvider::MODRINTH;
        record.project_id = projectId(i * 2);
        record.file_id = QStringLiteral("file%1").arg(i);
        record.hash_format = QStringLiteral("sha512");
        record.hash = QStringLiteral("00");
        record.mode = QStringLiteral("url");
        record.url = QUrl(QStringLiteral("https://cdn.example/%1.jar").arg(i));
        // An empty zip archive: the folder reads it without complaint.
        TestFiles::write(mods->dir().filePath(record.filename), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
        Packwiz::V1::updateModIndex(mods->indexDir(), record);
    }
    {
        QEventLoop loop;
        QObject::connect(mods, &ResourceFolderModel::updateFinished, &loop, &QEventLoop::quit);
        mods->update();
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (mods->allMods().size() != installed) {
        std::fprintf(stderr, "bench_resultlist: %d mods loaded\n", int(mods->allMods().size()));
        return 1;
    }

    // One result page of 1,000 projects, and their icons in the pixmap cache.
    QJsonArray hits;
    for (int i = 0; i < results; ++i) {
        hits.append(QJsonObject{{"project_id", projectId(i)}, {"title", QStringLiteral("Project %1").arg(i)}, {"slug", projectId(i)},
                                {"description", description(i)}, {"icon_url", logoUrl(i)}});
        QPixmap icon(48, 48);
        icon.fill(QColor::fromHsv(i * 37 % 360, 160, 200));
        QPixmapCache::insert(logoUrl(i), icon);
    }
    OneReplyServer server(QJsonDocument(QJsonObject{{"hits", hits}}).toJson(QJsonDocument::Compact));
    server.listen(QHostAddress::LocalHost, 0);
    qputenv("TORVELLAHOLD_MODRINTH_API_URL", QStringLiteral("http://127.0.0.1:%1/v2").arg(server.serverPort()).toUtf8());
    Config::reloadOverrides();

    ResourceDownload::ModModel model(instance, new ModrinthAPI(), QStringLiteral("Modrinth"), QStringLiteral("ModrinthPacks"));
    model.setFilter(std::make_shared<ModFilterWidget::Filter>());
    {
        QEventLoop loop;
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        model.searchWithTerm(QStringLiteral("x"), 0, false);
        loop.exec();
    }
    if (model.rowCount() != results) {
        std::fprintf(stderr, "bench_resultlist: %d results\n", model.rowCount());
        return 1;
    }

    // The same rows as plain items.
    QStandardItemModel plain;
    for (int row = 0; row < results; ++row) {
        const QModelIndex index = model.index(row);
        auto *item = new QStandardItem;
        item->setData(index.data(Qt::DecorationRole), Qt::DecorationRole);
        item->setData(index.data(Qt::ToolTipRole), Qt::ToolTipRole);
        item->setData(index.data(Qt::CheckStateRole), Qt::CheckStateRole);
        item->setData(index.data(Qt::SizeHintRole), Qt::SizeHintRole);
        item->setData(index.data(ProjectItemDelegate::TitleRole), ProjectItemDelegate::TitleRole);
        item->setData(index.data(ProjectItemDelegate::DescriptionRole), ProjectItemDelegate::DescriptionRole);
        item->setData(index.data(ProjectItemDelegate::InstalledRole), ProjectItemDelegate::InstalledRole);
        plain.appendRow(item);
    }

    // Both lists stand side by side and are measured in turns, several rounds, each figure the
    // best of its rounds: a slow moment of the machine then falls on one round of one side, not
    // on the one measurement that the ratio is made of.
    ProjectItemDelegate delegate;
    QListView oursView;
    QListView referenceView;
    showList(oursView, &model, delegate);
    showList(referenceView, &plain, delegate);
    Bench::Pair full;
    Bench::Pair step;
    constexpr int rounds = 7;
    for (int round = 0; round < rounds; ++round) {
        const Figures ours = measure(oursView);
        const Figures reference = measure(referenceView);
        Bench::addRound(full, ours.fullMs, reference.fullMs);
        Bench::addRound(step, ours.stepMs, reference.stepMs);
    }
    Bench::printPair("resultlist_full_paint_model", "resultlist_full_paint_standard", "resultlist_full_paint_ratio", full);
    Bench::printPair("resultlist_scroll_step_model", "resultlist_scroll_step_standard", "resultlist_scroll_step_ratio", step);
    InterfaceServices::setInstance(nullptr);
    return 0;
}
