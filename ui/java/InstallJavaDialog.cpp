/*
 * Lets the user pick a Java runtime from several vendors' lists and downloads it into the managed
 * Java folder. The constructor builds the pages, works out which major versions to recommend, and
 * connects selections to validate(), which allows Download only for a usable version. Accepting
 * the dialog ends in done(), which checks the choice again, picks a download task by type and runs
 * it, followed by a symlink task, under a progress dialog. Recommended majors may arrive later
 * than the pages, through setSuggestedMajors().
 */
#include "InstallJavaDialog.h"

#include "core/FileSystem.h"
#include "core/SequentialTask.h"
#include "game/Component.h"
#include "core/GameServices.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "versions/VersionFile.h"
#include "versions/meta/Index.h"
#include "versions/meta/VersionList.h"
#include "java/JavaMetadata.h"
#include "java/JavaUtils.h"
#include "java/download/ArchiveDownloadTask.h"
#include "java/download/ManifestDownloadTask.h"
#include "java/download/RuntimeStaging.h"
#include "java/download/SymlinkTask.h"
#include "ui/java/InstallJavaPage.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/pageframework/PageContainer.h"
#include "ui/widgets/VersionSelectWidget.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace Java {

namespace {

// The box outlives this dialog, which closes right after a failure, and the text may carry
// words from the meta-data server, so it is shown as plain text.
void showWarning(QWidget *dialog, const QString &text)
{
    // The box belongs to the dialog's parent, so destroying the dialog does not take it along.
    // show() returns at once, so the box has to delete itself on closing.
    QMessageBox *box = CustomMessageBox::selectable(dialog->parentWidget(), QObject::tr("Error"), text, QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

QList<InstallJavaPage *> javaPages(PageContainer *container)
{
    QList<InstallJavaPage *> pages;
    for (BasePage *page : container->getPages()) {
        // Pages of another type are skipped, so callers can use the result without checking for
        // null.
        if (auto *javaPage = dynamic_cast<InstallJavaPage *>(page))
            pages << javaPage;
    }
    return pages;
}

}  // namespace

QStringList getRecommendedJavaVersionsFromVersionList(const std::shared_ptr<Meta::VersionList> &list)
{
    QStringList recommendedJavas;
    if (!list)
        return recommendedJavas;
    for (const auto &version : list->versions()) {
        // A descriptor "java17" becomes "Java 17", the form also built from an instance's majors;
        // one without the "java" prefix is passed on unchanged. Order and duplicates are kept.
        QString major = version->descriptor();
        if (major.startsWith(QLatin1String("java")))
            major = QStringLiteral("Java ") + major.mid(4);
        recommendedJavas << major;
    }
    return recommendedJavas;
}

// The container receives this dialog as its page provider before the constructor's body has run,
// so getPages() must not depend on anything set up below.
InstallDialog::InstallDialog(const QString &uid, BaseInstance *instance, QWidget *parent)
    : QDialog(parent), container(new PageContainer(this, QString(), this)), buttonBox(new QDialogButtonBox(this))
{
    auto *layout = new QVBoxLayout(this);
    container->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    layout->addWidget(container);

    auto *buttonLayout = new QHBoxLayout();
    auto *refreshButton = new QPushButton(tr("&Refresh"), this);
    connect(refreshButton, &QPushButton::clicked, this, [this] {
        // Reloads only the page in view; the other lists stay as they are.
        if (auto *page = dynamic_cast<InstallJavaPage *>(container->selectedPage()))
            page->loadList();
    });
    buttonLayout->addWidget(refreshButton);

    auto *recommendedCheckBox = new QCheckBox(tr("Recommended"), this);
    // Set before the connect, so this change reaches no page; the loop over the pages further down
    // turns the filter on instead.
    recommendedCheckBox->setCheckState(Qt::CheckState::Checked);
    connect(recommendedCheckBox, &QCheckBox::stateChanged, this, [this](int state) {
        for (InstallJavaPage *page : javaPages(container))
            page->setRecommend(state == Qt::Checked);
    });
    buttonLayout->addWidget(recommendedCheckBox);

    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Download"));
    buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    // accept() and reject() both end in the virtual done(), where the download is started.
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttonLayout->addWidget(buttonBox);
    container->addButtons(buttonLayout);

    setWindowTitle(dialogTitle());
    setWindowModality(Qt::WindowModal);
    resize(840, 480);

    QStringList recommendedJavas;
    GameServices *services = GameServices::instance();
    // Casting a null instance gives null too, so having no instance and having one of another kind
    // take the same branch below.
    if (auto *game = dynamic_cast<MinecraftInstance *>(instance)) {
        // The game version says which majors it runs on; nothing else is asked for a game instance.
        auto component = game->getPackProfile()->getComponent(QStringLiteral("net.minecraft"));
        // Without the component or its version file the list stays empty and no majors are
        // suggested; majors 17 and 21 would give "Java 17" and "Java 21".
        if (component && component->getVersionFile()) {
            for (int major : component->getVersionFile()->compatibleJavaMajors)
                recommendedJavas << QStringLiteral("Java %1").arg(major);
        }
    } else if (services && services->metadataIndex()) {
        // Without an instance to ask, the game vendor's own runtime package says which majors count.
        auto versionList = services->metadataIndex()->get(QStringLiteral("net.minecraft.java"));
        if (versionList->isLoaded()) {
            recommendedJavas = getRecommendedJavaVersionsFromVersionList(versionList);
        } else if (auto task = versionList->getLoadTask()) {
            // Connected before the task is started, so that a quick success is not missed. The
            // lambda holds the list by shared pointer, which keeps it alive until the load is
            // over, and the connection ends with the dialog.
            connect(task.get(), &Task::succeeded, this,
                    [this, versionList] { setSuggestedMajors(getRecommendedJavaVersionsFromVersionList(versionList)); });
            m_recommendedLoad = task;
            // The task may already be running for someone else; then only its result is awaited.
            if (!task->isRunning())
                task->start();
        } else {
            // Neither loaded nor loadable: whatever the list holds now is used, possibly nothing.
            recommendedJavas = getRecommendedJavaVersionsFromVersionList(versionList);
        }
    }

    for (InstallJavaPage *page : javaPages(container)) {
        // If no page has this id, the container's own choice of page stands.
        if (page->id() == uid)
            container->selectPage(page->id());
        page->setRecommend(true);
        connect(page, &InstallJavaPage::selectionChanged, this, [this, page] { validate(page); });
        // An empty list is not handed on: it would overwrite majors that setSuggestedMajors() has
        // already set if the load finished within start().
        if (!recommendedJavas.isEmpty())
            page->setRecommendedMajors(recommendedJavas);
    }
    connect(container, &PageContainer::selectedPageChanged, this,
            [this](BasePage *, BasePage *selected) { validate(selected); });

    if (auto *page = dynamic_cast<InstallJavaPage *>(container->selectedPage()))
        page->selectSearch();
    // The first page was selected before the connection above existed, so the button's state has
    // to be set once by hand.
    validate(container->selectedPage());
}

void InstallDialog::setSuggestedMajors(const QStringList &majors)
{
    for (InstallJavaPage *page : javaPages(container))
        page->setRecommendedMajors(majors);
}

QList<BasePage *> InstallDialog::getPages()
{
    // Each call creates new pages for the caller to take over. Code that wants the pages on
    // display must go through javaPages(), not call this again.
    return {
        new InstallJavaPage(QStringLiteral("net.minecraft.java"), QStringLiteral("mojang"), tr("Mojang")),
        new InstallJavaPage(QStringLiteral("net.adoptium.java"), QStringLiteral("adoptium"), tr("Adoptium")),
        new InstallJavaPage(QStringLiteral("com.azul.java"), QStringLiteral("azul"), tr("Azul Zulu")),
        new InstallJavaPage(QStringLiteral("com.ibm.java"), QStringLiteral("openj9_hex_custom"), tr("IBM Semeru Open")),
    };
}

QString InstallDialog::dialogTitle()
{
    return tr("Install Java");
}

void InstallDialog::validate(BasePage *selected)
{
    auto *page = dynamic_cast<InstallJavaPage *>(selected);
    // A null page, a page of another type, no selection, or a version that is not Java metadata
    // all disable Download.
    const bool ok = page && std::dynamic_pointer_cast<Metadata>(page->selectedVersion());
    buttonBox->button(QDialogButtonBox::Ok)->setEnabled(ok);
}

// Returning without calling QDialog::done() keeps the dialog open, which is how an unusable choice
// leaves the user free to pick another. Cancel and other results skip the download and close at
// once.
void InstallDialog::done(int result)
{
    if (result != Accepted) {
        QDialog::done(result);
        return;
    }
    auto *page = dynamic_cast<InstallJavaPage *>(container->selectedPage());
    // Checked again here because accept() can be called without going through the Download button.
    const auto meta = page ? std::dynamic_pointer_cast<Metadata>(page->selectedVersion()) : nullptr;
    if (!meta)
        return;

    // The name comes from the server: it must name one folder inside the Java folder and no other.
    if (!RuntimeStaging::isPlainFolderName(meta->name())) {
        showWarning(this, tr("The Java runtime name \"%1\" is not a plain folder name.").arg(meta->name()));
        return;
    }
    const QString final_path = FS::PathCombine(JavaUtils::managedJavaFolder(), meta->name());

    Task::Ptr task;
    switch (meta->downloadType) {
    case DownloadType::Manifest:
        task = makeShared<ManifestDownloadTask>(QUrl(meta->url), final_path, meta->checksumType, meta->checksumHash);
        break;
    case DownloadType::Archive:
        task = makeShared<ArchiveDownloadTask>(QUrl(meta->url), final_path, meta->checksumType, meta->checksumHash);
        break;
    case DownloadType::Unknown:
        showWarning(this, tr("Could not determine Java download type!"));
        return;
    }

    // The download tasks never touch an installed runtime unless they succeed; only a folder
    // this install brought into being may be cleaned up after a failure.
    const bool existedBefore = QFileInfo::exists(final_path);
    // Captures by value, as copies of this lambda are stored in the connections below.
    auto cleanup = [final_path, existedBefore] {
        if (!existedBefore)
            FS::deletePath(final_path);
    };

    auto seq = makeShared<SequentialTask>(tr("Install Java"));
    seq->addTask(task);
    // Added second because it works on the folder that the download fills.
    seq->addTask(makeShared<SymlinkTask>(final_path));
    // A failure is reported and cleaned up; an abort, being the user's own wish, is cleaned up
    // without a message.
    connect(seq.get(), &Task::failed, this, [this, cleanup](QString reason) {
        showWarning(this, QStringLiteral("Java download failed: %1").arg(reason));
        cleanup();
    });
    connect(seq.get(), &Task::aborted, this, cleanup);

    ProgressDialog pg(this);
    pg.setSkipButton(true, tr("Abort"));
    // Blocks until the sequence has ended, so the slots using this dialog run while it still
    // exists.
    pg.execWithTask(seq);
    // Accepted means that the install was attempted: failure and abort end here too, so the result
    // does not tell a caller whether a runtime was installed.
    QDialog::done(Accepted);
}

}  // namespace Java
