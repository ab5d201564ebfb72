#pragma once

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QCoreApplication>
#include <QTest>
#include <QTextBrowser>

#include "modplatform/PackImportFixture.h"
#include "ui/InterfaceSeams.h"
#include "ui/newinstance/NewInstanceDialog.h"
#include "ui/newinstance/PackPageDriving.h"
#include "ui/pageframework/PageContainer.h"

// The widgets of a pack page that a player works with, found by their object names once the
// dialog shows the page.
struct PackPageView {
    QWidget *page = nullptr;
    QLineEdit *search = nullptr;
    QListView *view = nullptr;
    QComboBox *sort = nullptr;
    QComboBox *versions = nullptr;
    QTextBrowser *description = nullptr;
    QPushButton *ok = nullptr;

    bool complete() const { return page && search && view && sort && versions && description && ok; }
    // Chooses the row as a click does.
    void click(int row) const
    {
        PackPageDriving::clickRowAt(view, row);
    }
};

// Shows the dialog on the page with the id; `objectName` is the page widget's name.
inline PackPageView openPackPage(NewInstanceDialog &dialog, const QString &pageId, const QString &objectName)
{
    dialog.show();
    (void)QTest::qWaitForWindowExposed(&dialog);
    PackPageView ui;
    if (!dialog.container()->selectPage(pageId))
        return ui;
    ui.page = dialog.findChild<QWidget *>(objectName);
    if (!ui.page)
        return ui;
    ui.search = ui.page->findChild<QLineEdit *>(QStringLiteral("searchEdit"));
    ui.view = ui.page->findChild<QListView *>(QStringLiteral("packView"));
    ui.sort = ui.page->findChild<QComboBox *>(QStringLiteral("sortByBox"));
    ui.versions = ui.page->findChild<QComboBox *>(QStringLiteral("versionSelectionBox"));
    ui.description = ui.page->findChild<QTextBrowser *>(QStringLiteral("packDescription"));
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
        ui.ok = buttons->button(QDialogButtonBox::Ok);
    return ui;
}

// The world of a pack page test: the program's own wiring (page makers included) over the pack
// import fixture, with the cache bases the import and the description use.
inline bool setUpPackPageWorld(PackImportFixture &fixture)
{
    InterfaceSeams::install({.restoreMainWindow = [] {}});
    if (!fixture.setUp())
        return false;
    fixture.env->settings()->registerSetting(GlobalSettingKeys::NewInstanceGeometry);
    fixture.env->metacache()->addBase("general", fixture.env->path("cache"));
    return true;
}

inline void tearDownPackPageWorld(PackImportFixture &fixture)
{
    fixture.tearDown();
    InterfaceSeams::remove();
}

// The near miss of a digest: only its last hex digit differs.
inline QString lastDigitChanged(QString digest)
{
    if (!digest.isEmpty())
        digest.back() = digest.back() == u'0' ? u'1' : u'0';
    return digest;
}

// Rows of a test that installs once with the platform's digest and once with its near miss.
inline void addDigestRows()
{
    QTest::addColumn<bool>("digestMatches");
    QTest::newRow("digest matches") << true;
    QTest::newRow("last digit differs") << false;
}

// Whether the install failed on the archive's digest and left no instance behind.
inline bool refusedForItsDigest(const Task &install, const PackImportFixture &fixture)
{
    return install.getState() == Task::State::Failed
           && install.failReason()
                  == QCoreApplication::translate("InstanceImportTask",
                                                 "The downloaded pack file does not match the checksum its platform published, so it was not imported.")
           &&
           fixture.instanceFolders().isEmpty();
}
