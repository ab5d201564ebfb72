#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "GlobalPagesFixture.h"
#include "PageInput.h"
#include "core/GlobalSettingKeys.h"
#include "support/ui/BuiltInIconTheme.h"
#include "support/ui/PageIcons.h"
#include "support/ui/UiShots.h"
#include "ui/pageframework/GenericPageProvider.h"
#include "ui/pageframework/PageDialog.h"
#include "ui/pages/global/LanguagePage.h"
#include "ui/translations/TranslationsTestSupport.h"
#include "ui/settings/LanguageSelectionWidget.h"

namespace Key = GlobalSettingKeys;

namespace {

const char *const Context = "LanguageSelectionWidget";
const char *const FormatText = "Use system regional standards";

}  // namespace

// The language page in the settings dialog, over the application's translations with a local
// fake of the translation service: a pick is live at once and stored only on OK.
class LanguagePageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TranslationsFixture> m_translations;
    std::unique_ptr<GlobalPagesFixture> m_fixture;
    std::unique_ptr<TranslationsModel> m_model;
    GenericPageProvider m_provider{QCoreApplication::translate("Application", "Settings")};

    QTreeView *view(PageDialog &dialog) { return dialog.findChild<QTreeView *>(QStringLiteral("languageView")); }
    void clickLanguage(PageDialog &dialog, const QString &key)
    {
        QTreeView *list = view(dialog);
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data(Qt::UserRole).toString() == key) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no row for ") + key));
    }
    int downloads() const { return int(m_translations->service.requests("GET", QStringLiteral("/i18n/de.qm")).size()); }

private slots:
    void initTestCase() { m_provider.addPage<LanguagePage>(); }

    void init()
    {
        m_translations = std::make_unique<TranslationsFixture>();
        m_fixture = std::make_unique<GlobalPagesFixture>();
        m_fixture->networkManager = &m_translations->network;
        m_fixture->cache = m_translations->cache.get();
        // A German file on disk, which the index says is out of date.
        const QByteArray german = m_translations->qm(Context, FormatText, "Regionale Formate des Systems");
        QVERIFY(!german.isEmpty());
        QVERIFY(m_translations->writeFile(QStringLiteral("kvl_de.qm"), german));
        QVERIFY(m_translations->writeFile(QStringLiteral("index_v2.json"),
                                          TranslationsFixture::index({{"de", TranslationsFixture::language("de.qm", "newer")}})));
        m_translations->service.route("GET", QStringLiteral("/i18n/de.qm"), FakeReply::statusOnly(404));
        m_model = m_translations->makeModel();
        m_model->selectLanguage(QStringLiteral("en_US"));
        m_fixture->translationsModel = m_model.get();
    }
    void cleanup()
    {
        m_model->selectLanguage(QStringLiteral("en_US"));
        m_model.reset();
        m_fixture.reset();
        m_translations.reset();
    }

    // The pick retranslates the dialog at once; Cancel leaves "Language" as it was, OK stores it.
    void pickIsLiveAndStoredOnOk_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("cancel") << false;
        QTest::newRow("ok") << true;
    }
    void pickIsLiveAndStoredOnOk()
    {
        QFETCH(bool, ok);
        PageDialog dialog(&m_provider, QStringLiteral("language-settings"));
        dialog.resize(700, 450);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *format = dialog.findChild<QCheckBox *>(QStringLiteral("formatCheckbox"));
        QCOMPARE(format->text(), QCoreApplication::translate(Context, FormatText));
        // Drawn in the player's language: the German file of the fake service holds one text only.
        {
            BuiltInIconTheme icons;
            dialog.update();
            QCOMPARE(pagesWithoutIcon(&dialog), QStringList());
            QVERIFY(UiShots::save(&dialog, QStringLiteral("settings"), QStringLiteral("LanguagePage")));
        }

        clickLanguage(dialog, QStringLiteral("de"));
        QCOMPARE(m_model->selectedLanguage(), QStringLiteral("de"));
        QTRY_COMPARE(format->text(), QStringLiteral("Regionale Formate des Systems"));
        // The file is due, so a fresh one is fetched.
        QTRY_COMPARE(downloads(), 1);
        QCOMPARE(m_fixture->globalSettings->get(Key::Language), QStringLiteral("ru"));

        auto *buttons = dialog.findChild<QDialogButtonBox *>();
        QTest::mouseClick(buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
        QCOMPARE(m_fixture->globalSettings->get(Key::Language), ok ? QStringLiteral("de") : QStringLiteral("ru"));
        // The interface stays in the picked language either way.
        QCOMPARE(QCoreApplication::translate(Context, FormatText), QStringLiteral("Regionale Formate des Systems"));
    }

    // The built-in languages have nothing to fetch; the row already current changes nothing.
    void builtInLanguagesFetchNothing()
    {
        PageDialog dialog(&m_provider, QStringLiteral("language-settings"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        clickLanguage(dialog, QStringLiteral("ru"));
        QCOMPARE(m_model->selectedLanguage(), QStringLiteral("ru"));
        clickLanguage(dialog, QStringLiteral("en_US"));
        QCOMPARE(m_model->selectedLanguage(), QStringLiteral("en_US"));
        clickLanguage(dialog, QStringLiteral("en_US"));
        // A language with a file due fetches one; it is the only request the fake sees, so the
        // built-in picks before it asked for nothing.
        clickLanguage(dialog, QStringLiteral("de"));
        QTRY_COMPARE(downloads(), 1);
        QCOMPARE(m_translations->service.requestCount(), 1);
        dialog.reject();
    }

    // The regional-formats box writes at once, and a cancelled dialog keeps it.
    void systemLocaleIsWrittenAtOnce()
    {
        {
            PageDialog dialog(&m_provider, QStringLiteral("language-settings"));
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto *format = dialog.findChild<QCheckBox *>(QStringLiteral("formatCheckbox"));
            QVERIFY(!format->isChecked());
            PageInput::tick(format);
            QVERIFY(m_fixture->settingsFile().contains("UseSystemLocale=true"));
            QCOMPARE(QLocale(), QLocale::system());
            dialog.reject();
        }
        QCOMPARE(m_fixture->globalSettings->get(Key::UseSystemLocale), true);
        PageDialog again(&m_provider, QStringLiteral("language-settings"));
        QVERIFY(again.findChild<QCheckBox *>(QStringLiteral("formatCheckbox"))->isChecked());
    }

    // "Language" set elsewhere (the wizard) moves the list to the model's language.
    void listFollowsTheSetting()
    {
        LanguageSelectionWidget widget;
        widget.retranslate();
        QCOMPARE(widget.getSelectedLanguageKey(), QStringLiteral("en_US"));
        m_model->selectLanguage(QStringLiteral("ru"));
        m_fixture->globalSettings->set(Key::Language, QStringLiteral("de"));
        QCOMPARE(widget.getSelectedLanguageKey(), QStringLiteral("ru"));
    }
};

QTEST_MAIN(LanguagePageTest)
#include "tst_LanguagePage.moc"
