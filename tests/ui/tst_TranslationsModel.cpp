#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>

#include "ui/translations/TranslationsModel.h"

// Language choice: the base language needs no translator, Russian brings Qt's own Russian
// texts, and a language that isn't there falls back to the base.
class TranslationsModelTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    static QString cancelText() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }

private slots:
    void selection_data()
    {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("base language") << "en_US" << "en_US" << true << "Cancel";
        QTest::newRow("russian") << "ru" << "ru" << true << QStringLiteral("Отмена");
        QTest::newRow("unknown falls back") << "xx_YY" << "en_US" << true << "Cancel";
        QTest::newRow("empty falls back") << "" << "en_US" << true << "Cancel";
    }
    void selection()
    {
        QFETCH(QString, wanted);
        QFETCH(QString, selected);
        QFETCH(bool, result);
        QFETCH(QString, cancel);
        if (wanted == QLatin1String("ru")
            && !QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm")))
            QSKIP("Qt's Russian translation is not installed");
        TranslationsModel model(m_dir.filePath(QStringLiteral("translations")));
        // A previous choice's translators must go when another language is chosen.
        model.selectLanguage(QStringLiteral("ru"));
        QCOMPARE(model.selectLanguage(wanted), result);
        QCOMPARE(model.selectedLanguage(), selected);
        QCOMPARE(cancelText(), cancel);
    }

    void translatorsLeaveWithTheModel()
    {
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm")))
            QSKIP("Qt's Russian translation is not installed");
        {
            TranslationsModel model(m_dir.filePath(QStringLiteral("translations")));
            model.selectLanguage(QStringLiteral("ru"));
            // Without this the check below would hold even if no translator had been installed.
            QCOMPARE(cancelText(), QStringLiteral("Отмена"));
        }
        QCOMPARE(cancelText(), QStringLiteral("Cancel"));
    }

    void localFilesAddLanguages()
    {
        const QString folder = m_dir.filePath(QStringLiteral("local"));
        TranslationsModel model(folder);
        QCOMPARE(model.languages(), (QStringList{QStringLiteral("en_US"), QStringLiteral("ru")}));
        QFile file(folder + QStringLiteral("/kvl_tlh.qm"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a translation");
        file.close();
        QTRY_VERIFY_WITH_TIMEOUT(model.languages().contains(QStringLiteral("tlh")), 10000);
        // A broken file (and no translation of Qt's own) selects the language but installs nothing.
        QVERIFY(!model.selectLanguage(QStringLiteral("tlh")));
        QCOMPARE(model.selectedLanguage(), QStringLiteral("tlh"));
    }
};

QTEST_MAIN(TranslationsModelTest)
#include "tst_TranslationsModel.moc"
