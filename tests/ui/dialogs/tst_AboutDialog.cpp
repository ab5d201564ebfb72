#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>

#include "ui/Markdown.h"
#include "core/Config.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/dialogs/AboutDialog.h"

namespace {

QString resourceText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QLabel *label(QWidget *dialog, const char *name)
{
    return dialog->findChild<QLabel *>(QString::fromLatin1(name));
}

// The second-level headings of the licence document.
QStringList licenceHeadings()
{
    QStringList headings;
    for (const QString &line : resourceText(QStringLiteral(":/documents/COPYING.md")).split(u'\n')) {
        if (line.startsWith(QLatin1String("## ")))
            headings << line.mid(3);
    }
    return headings;
}

// The shared libraries this process has loaded: the interface library and what it links.
QString loadedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(maps.readAll()) : QString();
}

}  // namespace

// The about window: build facts (empty ones take no room), the credits of this repository's
// contributors, and the licence notices of everything the launcher links and ships.
class AboutDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/varno/icon.png")));
    }

    void buildFacts_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("shot");
        QTest::newRow("all") << "linux-x86_64" << "2026-12-17" << "9c5c363aa0" << "develop" << "AboutDialog";
        QTest::newRow("no commit, no channel") << "linux-x86_64" << "2026-12-17" << "" << "" << "AboutDialog-no-commit";
        // The build's default says it does not know, in the interface language.
        QTest::newRow("default platform") << BuildConfig.buildPlatform << "2026-12-17" << "" << "" << "";
        QTest::newRow("no platform") << "" << "2026-12-17" << "9c5c363aa0" << "stable" << "";
        QTest::newRow("none") << "" << "" << "" << "" << "AboutDialog-no-facts";
    }
    void buildFacts()
    {
        QFETCH(QString, platform);
        QFETCH(QString, date);
        QFETCH(QString, commit);
        QFETCH(QString, channel);
        QFETCH(QString, shot);
        Config config = BuildConfig;
        config.buildPlatform = platform;
        config.buildDate = date;
        config.gitCommit = commit;
        config.versionChannel = channel;

        AboutDialog dialog(config, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QList<std::tuple<const char *, QString, QString>> facts{
            {"platformLabel", platform, AboutDialog::tr("Platform") + ": " + QCoreApplication::translate("Config", platform.toUtf8().constData())},
            {"buildDateLabel", date, AboutDialog::tr("Build date: %1").arg(date)},
            {"commitLabel", commit, AboutDialog::tr("Commit: %1").arg(commit)},
            {"channelLabel", channel, AboutDialog::tr("Channel") + ": " + channel},
        };
        for (const auto &[name, value, text] : facts) {
            QLabel *fact = label(&dialog, name);
            QCOMPARE(fact->isVisible(), !value.isEmpty());
            if (!value.isEmpty())
                QCOMPARE(fact->text(), text);
        }
        // Hidden labels take no room: the facts that are shown follow each other directly.
        QList<QLabel *> shown;
        for (const auto &[name, value, text] : facts)
            if (!value.isEmpty())
                shown << label(&dialog, name);
        for (qsizetype i = 1; i < shown.size(); ++i)
            QVERIFY(shown[i]->geometry().top() - shown[i - 1]->geometry().bottom() < 20);

        QCOMPARE(dialog.windowTitle(), AboutDialog::tr("About %1").arg(config.productDisplayName));
        QCOMPARE(label(&dialog, "title")->text(), config.productDisplayName);
        QCOMPARE(label(&dialog, "versionLabel")->text(), config.printableVersionString());
        QVERIFY(label(&dialog, "versionLabel")->textInteractionFlags() & Qt::TextSelectableByMouse);
        QCOMPARE(label(&dialog, "copyLabel")->text(), QCoreApplication::translate("Config", config.legalNotice.toUtf8().constData()));
        QVERIFY(!label(&dialog, "icon")->pixmap().isNull());
        QCOMPARE(dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->currentIndex(), 0);
        if (!shot.isEmpty())
            UiShots::save(&dialog, QStringLiteral("dialogs"), shot);
    }

    void repositoryLinkOpensInTheBrowser()
    {
        AboutDialog dialog;
        QLabel *url = label(&dialog, "urlLabel");
        QVERIFY(url->openExternalLinks());
        QVERIFY(url->textInteractionFlags() & Qt::LinksAccessibleByKeyboard);
        QTextDocument document;
        document.setHtml(url->text());
        QCOMPARE(document.toPlainText().trimmed(), BuildConfig.sourceRepositoryUrl);
        QVERIFY(url->text().contains("href=\"" + BuildConfig.sourceRepositoryUrl + "\""));
    }

    // The licence scrolls, so the dialog is as tall as the about tab's lines need: no empty band
    // above or below them, whichever build facts there are.
    void aboutTabHasNoEmptyBand_data()
    {
        QTest::addColumn<QString>("facts");
        QTest::newRow("all facts") << "all";
        QTest::newRow("no facts") << "";
    }
    void aboutTabHasNoEmptyBand()
    {
        QFETCH(QString, facts);
        Config config = BuildConfig;
        if (facts.isEmpty())
            config.buildPlatform = config.buildDate = config.gitCommit = config.versionChannel = QString();
        AboutDialog dialog(config, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QWidget *tab = dialog.findChild<QWidget *>(QStringLiteral("aboutTab"));
        int top = tab->height();
        int bottom = 0;
        for (QLabel *shown : tab->findChildren<QLabel *>()) {
            if (!shown->isVisible())
                continue;
            top = std::min(top, shown->geometry().top());
            bottom = std::max(bottom, shown->geometry().bottom());
        }
        const int above = top;
        const int below = tab->height() - bottom;
        // Below the lines only the tab's closing spacer, unless the dialog's minimum height
        // holds the tab open.
        QVERIFY2(above <= 24 && (below <= 60 || dialog.height() == dialog.minimumHeight()),
                 qPrintable(QStringLiteral("%1 above, %2 below").arg(above).arg(below)));
        QCOMPARE(dialog.width(), 573);
        QVERIFY(dialog.height() >= dialog.minimumHeight());
    }

    // The credits name the authors from the list the project keeps in its tree, in its order,
    // under the project's own heading; identities of the commit history (their e-mail
    // addresses) are not the credits.
    void creditsNameTheAuthorsTheProjectLists()
    {
        const QString raw = resourceText(QStringLiteral(":/documents/credits.html"));
        const QRegularExpression heading(QStringLiteral("<h3>([^<]*)</h3>"));
        QStringList headings;
        for (const auto &match : heading.globalMatch(raw))
            headings << match.captured(1);
        QCOMPARE(headings, QStringList({"%1", "%3", "%4"}));

        QFile list(QDir(TH_SOURCE_DIR).filePath(QStringLiteral("resources/documents/authors.txt")));
        QVERIFY2(list.open(QIODevice::ReadOnly), qPrintable(list.fileName()));
        const QString listed = QString::fromUtf8(list.readAll());
        QStringList authors;
        for (const QString &line : listed.split(u'\n')) {
            if (!line.trimmed().isEmpty() && !line.startsWith(u'#'))
                authors << line.trimmed();
        }
        QVERIFY(!authors.isEmpty());
        // A commit identity (a hash, a generated account) credits nobody a player could name.
        const QRegularExpression identity(QStringLiteral("\\b[0-9a-f]{7,40}\\b"));
        for (const QString &author : std::as_const(authors))
            QVERIFY2(!identity.match(author).hasMatch(), qPrintable(author));
        // What ships is what the tree holds.
        QCOMPARE(resourceText(QStringLiteral(":/documents/authors.txt")), listed);

        AboutDialog dialog;
        dialog.show();
        auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        tabs->setCurrentIndex(1);
        auto *credits = dialog.findChild<QTextBrowser *>(QStringLiteral("creditsText"));
        QVERIFY(credits->openExternalLinks());
        const QString text = credits->toPlainText();
        const qsizetype ours = text.indexOf(QObject::tr("%1 Developers").arg(BuildConfig.productDisplayName));
        const qsizetype family = text.indexOf(QObject::tr("Ostrevo Developers"));
        const qsizetype thanks = text.indexOf(QObject::tr("With special thanks to"));
        QVERIFY2(ours >= 0 && ours < family && family < thanks, qPrintable(text));
        const QStringList shown = text.mid(ours, family - ours).split(u'\n', Qt::SkipEmptyParts).mid(1);
        QStringList shownAuthors;
        for (const QString &line : shown)
            if (!line.trimmed().isEmpty())
                shownAuthors << line.trimmed();
        QCOMPARE(shownAuthors, authors);
        QVERIFY2(!text.contains(u'@') && !credits->toHtml().contains("mailto:"), qPrintable(text));
        UiShots::save(&dialog, QStringLiteral("dialogs"), QStringLiteral("AboutDialog-credits"));
    }

    void licencesOfWhatIsLinked_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("heading");
        QTest::newRow("Qt") << "/libQt6Core.so" << "Qt 6";
        QTest::newRow("zlib") << "/libz.so" << "zlib";
        QTest::newRow("cmark") << "/libcmark.so" << "cmark";
    }
    void licencesOfWhatIsLinked()
    {
        QFETCH(QString, library);
        QFETCH(QString, heading);
        QVERIFY2(loadedLibraries().contains(library), qPrintable(library + " is no longer linked: drop its notice"));
        QVERIFY2(licenceHeadings().contains(heading), qPrintable(heading));
    }

    // What the build names without this process loading it: a header-only library, a library
    // that nothing calls yet, the art and the fonts.
    void licencesOfWhatIsShipped_data()
    {
        QTest::addColumn<QString>("evidence");
        QTest::addColumn<QString>("saying");
        QTest::addColumn<QString>("heading");
        QTest::newRow("toml++ headers") << "CMakeLists.txt" << "find_package(tomlplusplus" << "toml++ (tomlplusplus)";
        // Linked only once something draws a QR code, so the linker may leave it out until then.
        QTest::newRow("libqrencode") << "CMakeLists.txt" << "IMPORTED_TARGET libqrencode" << "libqrencode";
        // Loaded with the first archive the program reads or writes.
        QTest::newRow("libarchive") << "core/archive/ArchiveLibrary.cpp" << "\"libarchive.so.13\"" << "libarchive";
        // Loaded on the secret store's first use of the Secret Service.
        QTest::newRow("libsecret") << "core/SecretStore.cpp" << "\"libsecret-1.so.0\"" << "libsecret";
        // Loaded with the first digest.
        QTest::newRow("libcrypto") << "core/Digest.cpp" << "\"libcrypto.so.3\"" << "OpenSSL libcrypto";
        // Linked into the library of Microsoft's sign-in, loaded with the first such sign-in.
        QTest::newRow("Qt Network Authorization") << "CMakeLists.txt" << "target_link_libraries(msasignin PUBLIC launcher Qt6::NetworkAuth)"
                                                  << "Qt 6";
        QTest::newRow("icons and art") << "resources/iconthemes.qrc" << "" << "Icons, icon themes, backgrounds and the server art";
        QTest::newRow("letters on the icons")
            << "resources/themes-art/MakeThemesArt.cpp" << "DejaVu Sans Bold" << "DejaVu Sans Bold (letters on the icons)";
        QTest::newRow("font pack") << "resources/varno/tools/make-art.sh" << "fonts-inter" << "Inter (the smooth font pack)";
        QTest::newRow("stand-in jars") << "resources/varno/standin/SkinPort-LICENSE.txt" << "stand-in"
                                       << "Skin mod and authentication agent stand-ins";
        QTest::newRow("translation") << "resources/varno/i18n/ru.ts" << "" << "Russian translation";
    }
    void licencesOfWhatIsShipped()
    {
        QFETCH(QString, evidence);
        QFETCH(QString, saying);
        QFETCH(QString, heading);
        QFile file(QDir(TH_SOURCE_DIR).filePath(evidence));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(evidence));
        QVERIFY(QString::fromUtf8(file.readAll()).contains(saying));
        QVERIFY2(licenceHeadings().contains(heading), qPrintable(heading));
    }

    void licenceDocumentHasNoRawHtml()
    {
        const QString markdown = resourceText(QStringLiteral(":/documents/COPYING.md"));
        QVERIFY(!markdown.isEmpty());
        // The renderer turns raw HTML into a comment saying so; the document needs none.
        QVERIFY(!markdownToHTML(markdown).contains("raw HTML omitted"));
        // The program's name is spelt one way, the way the program calls itself.
        QCOMPARE(licenceHeadings().first(), BuildConfig.applicationName);
        QVERIFY(!markdown.contains(QLatin1String("Torvella Hold")));

        AboutDialog dialog;
        dialog.show();
        dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(2);
        auto *licence = dialog.findChild<QTextEdit *>(QStringLiteral("licenseText"));
        QVERIFY(licence->isReadOnly());
        const QString text = licence->toPlainText();
        for (const QString &heading : licenceHeadings())
            QVERIFY2(text.contains(heading), qPrintable(heading));
        QVERIFY(text.contains("Permission is hereby granted"));
        UiShots::save(&dialog, QStringLiteral("dialogs"), QStringLiteral("AboutDialog-license"));
    }

    void closeEndsTheDialogAndAboutQtShowsQtsBox()
    {
        AboutDialog dialog;
        QString qtBoxTitle;
        whenModal<AboutDialog>(this, [&](AboutDialog *shown) {
            whenModal<QMessageBox>(this, [&](QMessageBox *box) {
                qtBoxTitle = box->windowTitle();
                box->close();
                QTimer::singleShot(0, shown, [shown] {
                    QTest::mouseClick(shown->findChild<QPushButton *>(QStringLiteral("closeButton")), Qt::LeftButton);
                });
            });
            QTest::mouseClick(shown->findChild<QPushButton *>(QStringLiteral("aboutQt")), Qt::LeftButton);
        });
        dialog.exec();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(qtBoxTitle, QCoreApplication::translate("QMessageBox", "About Qt"));
    }
};

QTEST_MAIN(AboutDialogTest)
#include "tst_AboutDialog.moc"
