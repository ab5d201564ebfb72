#pragma once

#include "game/GameTestSupport.h"
#include "support/FakeMetaServer.h"
#include "support/FakeWebService.h"

#include "versions/meta/Index.h"
#include "versions/meta/VersionList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <algorithm>
#include <memory>

// The version pickers' world: a data folder, the meta-data server on 127.0.0.1 and the icon
// theme the launcher ships, made current for as long as the fixture lives.
class VersionListFixture {
public:
    VersionListFixture() : meta(server), m_oldPaths(QIcon::themeSearchPaths()), m_oldTheme(QIcon::themeName())
    {
        started = server.start();
        env.set("MetaURLOverride", server.baseUrl() + "/v1/");
        QIcon::setThemeSearchPaths({QStringLiteral(":/icons")});
        QIcon::setThemeName(QStringLiteral("flat"));
    }
    ~VersionListFixture()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox *>(widget))
                widget->close();
        }
        // Answers still on their way are read into this fixture's meta-data index: let them
        // arrive while it lives.
        const bool settled = QTest::qWaitFor(
            [this] {
                const auto replies = env.network()->findChildren<QNetworkReply *>();
                return std::ranges::all_of(replies, [](QNetworkReply *reply) { return reply->isFinished(); });
            },
            20000);
        if (!settled)
            qWarning() << "requests to the fake meta-data server still running at the end of the test";
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QIcon::setThemeSearchPaths(m_oldPaths);
        QIcon::setThemeName(m_oldTheme);
    }

    // A version of `uid`, released `day` days after 2020-01-01 (later means newer); a non-empty
    // `gameVersion` makes it one for that game version.
    void addVersion(const QString &uid, const QString &version, int day, bool recommended = false,
                    const QString &gameVersion = QString())
    {
        QJsonObject file{{"version", version},
                         {"name", uid},
                         {"releaseTime", QDateTime(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC)
                                             .addDays(day)
                                             .toString(Qt::ISODate)}};
        if (!gameVersion.isEmpty())
            file.insert("requires", FakeMetaServer::reqs({{"net.minecraft", qPrintable(gameVersion), ""}}));
        meta.addVersion(uid, file, recommended);
    }

    // A package whose list names no version at all.
    void addEmptyPackage(const QString &uid)
    {
        m_emptyPackages << uid;
    }

    void publish()
    {
        meta.publish();
        for (const QString &uid : std::as_const(m_emptyPackages)) {
            server.route("GET", QStringLiteral("/v1/%1/index.json").arg(uid),
                         FakeReply::json(QJsonDocument(QJsonObject{
                             {"formatVersion", 1}, {"uid", uid}, {"name", uid}, {"versions", QJsonArray()}})));
        }
    }

    std::shared_ptr<Meta::VersionList> list(const QString &uid) { return env.metadataIndex()->get(uid); }

    int listRequests(const QString &uid) const
    {
        return int(server.requests("GET", QStringLiteral("/v1/%1/index.json").arg(uid)).size());
    }

    // The versions of a view's rows, top to bottom, as the list names them.
    static QStringList shown(const QAbstractItemView *view)
    {
        QStringList out;
        const QAbstractItemModel *model = view->model();
        for (int row = 0; row < model->rowCount(); ++row)
            out << model->index(row, 0).data(BaseVersionList::VersionRole).toString();
        return out;
    }

    // How many pixels of a picture have the colour the empty label's panel is drawn in: the
    // window's, inside a list drawn in the base colour.
    static int labelPixels(const QImage &image)
    {
        const QColor label = QApplication::palette().color(QPalette::Window);
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == label.rgba() ? 1 : 0;
        }
        return count;
    }

    // A person's double click: the press that picks the row, then the double click on it.
    static void doubleClickRow(QAbstractItemView *view, int row)
    {
        const QPoint centre = view->visualRect(view->model()->index(row, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    }

    // The label is one solid panel; a few rows have far fewer pixels of that colour.
    static bool showsLabel(const QImage &image) { return labelPixels(image) > 2000; }

    static QMessageBox *shownMessageBox()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                return box;
        }
        return nullptr;
    }

    GameTestEnvironment env;
    FakeWebService server;
    FakeMetaServer meta;
    bool started = false;

private:
    QStringList m_emptyPackages;
    QStringList m_oldPaths;
    QString m_oldTheme;
};
