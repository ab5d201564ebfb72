/*
 * Shows the global Java settings and, in a second tab, the Java installations the launcher
 * manages. The settings tab hands its work to an embedded widget, which apply tells to save. The
 * installations tab shows a list that its three buttons act on: download and remove change what is
 * installed and then reload the list, refresh only reloads it. The list gets its model in the
 * constructor, and only when the build enables the Java downloader; otherwise the tab bar is
 * hidden and the settings tab stays in front.
 */
#include "JavaPage.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "java/JavaInstall.h"
#include "java/JavaInstallList.h"
#include "java/JavaUtils.h"
#include "java/ManagedJavaFolder.h"
#include "ui/java/InstallJavaDialog.h"
#include "ui/java/JavaCommon.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/settings/JavaSettingsWidget.h"
#include "ui/widgets/VersionSelectWidget.h"

// The page's widgets, owned by their Qt parents; the pointers here only reach them. They are null
// until setupUi has run.
struct JavaPage::Form {
    QTabWidget *tabWidget = nullptr;
    QWidget *general = nullptr;
    QScrollArea *generalScrollArea = nullptr;
    JavaSettingsWidget *javaSettings = nullptr;
    QWidget *management = nullptr;
    QPushButton *downloadJavaButton = nullptr;
    QPushButton *removeJavaButton = nullptr;
    QPushButton *refreshJavaButton = nullptr;
    VersionSelectWidget *managedJavaList = nullptr;

    void setupUi(JavaPage *page)
    {
        page->setObjectName(QStringLiteral("JavaPage"));
        page->resize(559, 659);
        page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        auto *layout = new QVBoxLayout(page);
        layout->setObjectName(QStringLiteral("verticalLayout"));
        layout->setContentsMargins(0, 0, 6, 0);
        tabWidget = new QTabWidget(page);
        tabWidget->setObjectName(QStringLiteral("tabWidget"));
        layout->addWidget(tabWidget);

        general = new QWidget(tabWidget);
        general->setObjectName(QStringLiteral("general"));
        auto *generalLayout = new QVBoxLayout(general);
        generalLayout->setObjectName(QStringLiteral("verticalLayout_2"));
        generalScrollArea = new QScrollArea(general);
        generalScrollArea->setObjectName(QStringLiteral("generalScrollArea"));
        generalScrollArea->setWidgetResizable(true);
        generalScrollArea->setFrameShape(QFrame::NoFrame);
        auto *contents = new QWidget(generalScrollArea);
        contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
        auto *contentsLayout = new QVBoxLayout(contents);
        contentsLayout->setObjectName(QStringLiteral("verticalLayout_4"));
        contentsLayout->setContentsMargins(0, 0, 0, 0);
        javaSettings = new JavaSettingsWidget(nullptr, contents);
        javaSettings->setObjectName(QStringLiteral("javaSettings"));
        contentsLayout->addWidget(javaSettings);
        generalScrollArea->setWidget(contents);
        generalLayout->addWidget(generalScrollArea);
        // The tabs get empty titles here; retranslateUi fills them in.
        tabWidget->addTab(general, QString());

        management = new QWidget(tabWidget);
        management->setObjectName(QStringLiteral("management"));
        auto *managementLayout = new QVBoxLayout(management);
        managementLayout->setObjectName(QStringLiteral("verticalLayout_3"));
        auto *buttons = new QHBoxLayout();
        buttons->setObjectName(QStringLiteral("horizontalLayout"));
        downloadJavaButton = new QPushButton(management);
        downloadJavaButton->setObjectName(QStringLiteral("downloadJavaButton"));
        buttons->addWidget(downloadJavaButton);
        removeJavaButton = new QPushButton(management);
        removeJavaButton->setObjectName(QStringLiteral("removeJavaButton"));
        buttons->addWidget(removeJavaButton);
        buttons->addStretch(1);
        refreshJavaButton = new QPushButton(management);
        refreshJavaButton->setObjectName(QStringLiteral("refreshJavaButton"));
        buttons->addWidget(refreshJavaButton);
        managementLayout->addLayout(buttons);
        managedJavaList = new VersionSelectWidget(management);
        managedJavaList->setObjectName(QStringLiteral("managedJavaList"));
        managedJavaList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        managementLayout->addWidget(managedJavaList);
        tabWidget->addTab(management, QString());
        // The settings tab must be the current one, because without the downloader no tab bar is
        // there to switch with.
        tabWidget->setCurrentIndex(0);

        retranslateUi(page);
        // The three button slots are found by object name, downloadJavaButton for
        // on_downloadJavaButton_clicked, so a button and its slot must be renamed together.
        QMetaObject::connectSlotsByName(page);
    }

    void retranslateUi(JavaPage *)
    {
        downloadJavaButton->setText(JavaPage::tr("Download"));
        removeJavaButton->setText(JavaPage::tr("Remove"));
        refreshJavaButton->setText(JavaPage::tr("Refresh"));
        // indexOf finds each tab by its widget, so the titles stay right if the tabs change order.
        tabWidget->setTabText(tabWidget->indexOf(general), JavaPage::tr("General"));
        tabWidget->setTabText(tabWidget->indexOf(management), JavaPage::tr("Installations"));
    }
};

JavaPage::JavaPage(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
    if (BuildConfig.javaDownloaderEnabled) {
        m_managedList = new JavaInstallList(this, true);
        m_ui->managedJavaList->initialize(m_managedList, false);
        m_ui->managedJavaList->setResizeOn(2);
        m_ui->managedJavaList->selectCurrent();
        m_ui->managedJavaList->setEmptyString(tr("No managed Java versions are installed"));
        m_ui->managedJavaList->setEmptyErrorString(tr("Couldn't load the managed Java list!"));
    } else {
        // The installations tab still exists, so retranslateUi needs no special case; only the way
        // to it is hidden.
        m_ui->tabWidget->tabBar()->hide();
    }
}

// Form is complete only in this file, so the destructor has to be defined here.
JavaPage::~JavaPage() = default;

PageInfo JavaPage::info() const
{
    return {QStringLiteral("java-settings"), tr("Java"), QIcon::fromTheme(QStringLiteral("java")), QStringLiteral("Java-settings")};
}

bool JavaPage::apply()
{
    // Saving comes first: the check below reads the JVM arguments back from the settings, so it
    // sees the new ones.
    m_ui->javaSettings->saveSettings();
    if (ApplicationServices *services = ApplicationServices::instance())
        JavaCommon::checkJVMArgs(services->settings()->get(GlobalSettingKeys::JvmArgs), this);
    return true;
}

void JavaPage::retranslate()
{
    m_ui->retranslateUi(this);
}

void JavaPage::on_downloadJavaButton_clicked()
{
    {
        // The block destroys the dialog before the list is reloaded. The result of exec() is not
        // looked at, so the list is reloaded after a cancelled download too.
        Java::InstallDialog dialog(QString(), nullptr, this);
        dialog.exec();
    }
    m_ui->managedJavaList->loadList(false);
}

void JavaPage::on_removeJavaButton_clicked()
{
    // With nothing selected, or an entry that is no JavaInstall, the cast gives null and nothing
    // is removed.
    auto java = std::dynamic_pointer_cast<JavaInstall>(m_ui->managedJavaList->selectedVersion());
    if (!java)
        return;
    // Removal works on the entry of the managed folder that holds the Java path, not on the path
    // itself. An empty result ends here, before any question or deletion.
    const QString entry = ManagedJavaFolder::entryHolding(JavaUtils::managedJavaFolder(), java->path);
    if (entry.isEmpty())
        return;
    QMessageBox *box = CustomMessageBox::selectable(this, tr("Confirm Deletion"),
                                                    tr("You are about to remove  the Java installation named \"%1\".\nAre you sure?")
                                                        .arg(QFileInfo(entry).fileName()),
                                                    QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    const int answer = box->exec();
    delete box;
    // Anything but Yes, such as closing the box, keeps the installation.
    if (answer != QMessageBox::Yes)
        return;
    ManagedJavaFolder::removeEntry(entry);
    m_ui->managedJavaList->loadList(false);
}

void JavaPage::on_refreshJavaButton_clicked()
{
    m_ui->managedJavaList->loadList(false);
}
