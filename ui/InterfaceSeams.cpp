/*
 * Connects the program's logic to its windows by handing callbacks to static setters, so the logic
 * can ask a question or start a dialog through a callback instead of naming the window. install
 * sets them, partly through helpers that group the pack importers, the resource downloads and the
 * new instance pages; remove hands the same setters empty values. The callbacks defined here build
 * their dialog or task when they are called, and the pack importers ask ApplicationLists at that
 * moment, so a list installed after the seams is still found.
 */
#include "InterfaceSeams.h"

#include <QApplication>

#include "content/DataPackFolderModel.h"
#include "content/ModFolderModel.h"
#include "content/ResourcePackFolderModel.h"
#include "content/ShaderPackFolderModel.h"
#include "content/TexturePackFolderModel.h"
#include "core/MenuEntry.h"
#include "core/UserQuestion.h"
#include "game/MinecraftInstance.h"
#include "instances/InstanceCreationTask.h"
#include "instances/InstanceList.h"
#include "instances/PackImporters.h"
#include "launch/LauncherPartLaunch.h"
#include "modplatform/flame/FlameCreationTask.h"
#include "modplatform/ftb/FTBFlameResolverStep.h"
#include "modplatform/ftb/FTBPackInstallTask.h"
#include "modplatform/modpack/PackFilePrompts.h"
#include "modplatform/modrinth/ModrinthCreationTask.h"
#include "modplatform/technic/TechnicInstall.h"
#include "net/NetJob.h"
#include "ui/ApplicationLists.h"
#include "ui/dialogs/IconPickerDialog.h"
#include "ui/dialogs/NetworkJobFailedDialog.h"
#include "ui/newinstance/NewInstanceDialog.h"
#include "ui/dialogs/OptionalModDialog.h"
#include "ui/download/BlockedModsDialog.h"
#include "ui/download/DataPackDownloadDialog.h"
#include "ui/download/ModDownloadDialog.h"
#include "ui/download/ResourcePackDownloadDialog.h"
#include "ui/download/ResourceUpdateDialog.h"
#include "ui/download/ShaderPackDownloadDialog.h"
#include "ui/download/TexturePackDownloadDialog.h"
#include "ui/download/UntrustedModsDialog.h"
#include "ui/icons/IconPicking.h"
#include "ui/messagebox/QuestionBox.h"
#include "ui/newinstance/atlauncher/AtlPage.h"
#include "ui/newinstance/custom/CustomPage.h"
#include "ui/newinstance/flame/FlamePage.h"
#include "ui/newinstance/ftb/FtbPage.h"
#include "ui/newinstance/ftb_import/ImportFTBPage.h"
#include "ui/newinstance/import/PackImportPage.h"
#include "ui/newinstance/legacy_ftb/LegacyFtbPage.h"
#include "ui/newinstance/modrinth/ModrinthPage.h"
#include "ui/newinstance/technic/TechnicPage.h"
#include "ui/pages/instance/ContentQuestions.h"
#include "ui/pages/instance/ResourceDownloadSeams.h"
#include "ui/widgets/EntryMenu.h"

namespace {

// The batch goes on waiting while the dialog is open; its answer comes when the dialog ends.
void askNetworkRetry(const NetJob::RetryQuestion &question, NetJob::RetryAnswer answer)
{
    // Created on the heap because open() returns at once and the dialog outlives this function;
    // WA_DeleteOnClose frees it when it closes.
    auto *dialog = new NetworkJobFailedDialog(question.jobName, question.attempts, question.requests, question.failed);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto &[url, error] : question.failedRequests)
        dialog->addFailedRequest(url, error);
    // finished comes for every way the dialog ends, so the batch gets its answer on a cancel or a
    // closed window too: true for Accepted, false for any other result. The answer is moved into
    // the lambda because the parameter is gone by the time the player decides.
    QObject::connect(dialog, &QDialog::finished, dialog, [answer = std::move(answer)](int result) { answer(result == QDialog::Accepted); });
    dialog->open();
}

std::optional<QString> pickIcon(QWidget *parent, const QString &currentKey)
{
    // Unlike the retry dialog this one blocks, so it can live on the stack and its pick is read
    // after it has closed. A cancel gives nullopt, which stays distinct from any key the player
    // picked.
    IconPickerDialog dialog(parent);
    if (dialog.execWithSelection(currentKey) != QDialog::Accepted)
        return std::nullopt;
    return dialog.pickedIconKey;
}

// The pack importers of the other platforms, and the CurseForge step of FTB packs. A pack
// import finds the installed instance of the same pack in the application's list, so that it
// can update it instead of making a second one.
void installPackImporters()
{
    // Each call makes a new step, so no two pack installs share one.
    FTB::PackInstallTask::setCurseForgeStepFactory([] { return std::make_unique<FTB::FlameResolverStep>(); });
    PackImporters::setTechnicProcessor([](const TechnicImportRequest &request, std::function<void()> succeeded,
                                          std::function<void(const QString &)> failed) {
        TechnicInstall::runProcessor(request, QString(), false, succeeded, failed);
    });
    PackImporters::setFlameFactory([](const PackImportRequest &request) -> InstanceCreationTask * {
        // The instance list is looked up for each request, not when the factory is set. It is null
        // when neither a list is installed nor an application is there to give one.
        return new FlameCreationTask(request.stagingFolder, request.trustedSource, request.globalSettings, request.parent,
                                     request.projectId, request.versionId, request.originalInstanceId,
                                     ApplicationLists::instances());
    });
    PackImporters::setModrinthFactory([](const PackImportRequest &request) -> InstanceCreationTask * {
        return new ModrinthCreationTask(request.stagingFolder, request.trustedSource, request.globalSettings,
                                        request.parent, request.projectId, request.versionId, request.originalInstanceId,
                                        ApplicationLists::instances());
    });
}

using ResourceDownload::ResourceDownloadDialog;

// The dialog of one kind over the folder model of that kind; none for a model of another kind.
template <typename Dialog, typename Folder>
std::unique_ptr<ResourceDownloadDialog> dialogOver(QWidget *parent, ResourceFolderModel *model, BaseInstance *instance,
                                                   bool suppressInitialSearch)
{
    // The cast checks that kind and model belong together. Kind::Mods with a model that is no
    // ModFolderModel gives null here, as does a null model, and the callers turn that into nullopt
    // without showing a dialog.
    auto *folder = dynamic_cast<Folder *>(model);
    if (!folder)
        return nullptr;
    return std::make_unique<Dialog>(parent, folder, instance, suppressInitialSearch);
}

// The search dialog of the folder's kind; the folder model is the one the page shows.
std::unique_ptr<ResourceDownloadDialog> downloadDialog(QWidget *parent, ResourceDownloadSeams::Kind kind, ResourceFolderModel *model,
                                                       BaseInstance *instance, bool suppressInitialSearch)
{
    using Kind = ResourceDownloadSeams::Kind;
    // There is no default label, so the compiler can warn when a kind is added to the enum without
    // a case here. A value outside the cases falls through to the null at the end.
    switch (kind) {
    case Kind::Mods:
        return dialogOver<ResourceDownload::ModDownloadDialog, ModFolderModel>(parent, model, instance, suppressInitialSearch);
    case Kind::ResourcePacks:
        return dialogOver<ResourceDownload::ResourcePackDownloadDialog, ResourcePackFolderModel>(parent, model, instance, suppressInitialSearch);
    case Kind::TexturePacks:
        return dialogOver<ResourceDownload::TexturePackDownloadDialog, TexturePackFolderModel>(parent, model, instance, suppressInitialSearch);
    case Kind::ShaderPacks:
        return dialogOver<ResourceDownload::ShaderPackDownloadDialog, ShaderPackFolderModel>(parent, model, instance, suppressInitialSearch);
    case Kind::DataPacks:
        return dialogOver<ResourceDownload::DataPackDownloadDialog, DataPackFolderModel>(parent, model, instance, suppressInitialSearch);
    }
    return nullptr;
}

// Runs the dialog modally and collects what the player chose. Nullopt means cancelled; accepting
// with nothing chosen gives an empty list instead, so the two cases can be told apart.
ResourceDownloadSeams::Tasks runDownloadDialog(ResourceDownloadDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The dialog's list holds pointers to download tasks, and a QList does not convert to a list
    // of another element type, so the tasks are converted one by one.
    QList<Task::Ptr> tasks;
    for (const ResourceDownload::DownloadTaskPtr &task : dialog.getTasks())
        tasks.append(task);
    return tasks;
}

void installResourceDownloads()
{
    ResourceDownloadSeams::setDownloader([](QWidget *parent, ResourceDownloadSeams::Kind kind, ResourceFolderModel *model,
                                            BaseInstance *instance) -> ResourceDownloadSeams::Tasks {
        // The false lets the dialog run its usual first search. The dialog is owned here and is
        // destroyed only after runDownloadDialog has gathered its tasks.
        const auto dialog = downloadDialog(parent, kind, model, instance, false);
        return dialog ? runDownloadDialog(*dialog) : std::nullopt;
    });
    ResourceDownloadSeams::setVersionChanger([](QWidget *parent, ResourceDownloadSeams::Kind kind, ResourceFolderModel *model,
                                                BaseInstance *instance, const Resource &resource) -> ResourceDownloadSeams::Tasks {
        // The metadata tells the dialog which project to look for, so without it there is nothing
        // to change the version of, and no dialog is built.
        if (!resource.metadata())
            return std::nullopt;
        // The dialog searches for the installed project itself instead of the first page of results.
        const auto dialog = downloadDialog(parent, kind, model, instance, true);
        if (!dialog)
            return std::nullopt;
        // The dialog gets its own copy of the metadata, so it does not share the resource's
        // object. This has to come before the dialog runs, since its first search was suppressed
        // and nothing else here tells it what to show.
        dialog->setResourceMetadata(std::make_shared<Packwiz::V1::Mod>(*resource.metadata()));
        return runDownloadDialog(*dialog);
    });
    ResourceDownloadSeams::setUpdateChecker([](QWidget *parent, BaseInstance *instance, ResourceFolderModel *model,
                                               const QList<Resource *> &candidates, bool verifyDependencies,
                                               const QList<ModPlatform::ModLoaderType> &loaders) {
        ResourceDownloadSeams::UpdateResult result;
        // A copy, so whatever the dialog does to the list leaves the caller's candidates as they
        // were.
        QList<Resource *> searchFor = candidates;
        ResourceUpdateDialog dialog(parent, instance, model, searchFor, verifyDependencies, loaders);
        // The check runs before the dialog is shown, and both flags below are read from its
        // outcome, so it has to stay ahead of them.
        dialog.checkCandidates();
        result.aborted = dialog.wasAborted();
        result.noUpdateFound = dialog.hasNoUpdates();
        // The order matters: exec is reached only when the check finished and found something.
        // With three candidates and no update among them, noUpdateFound is true and exec is not
        // called. If the player declines instead, both flags are false and tasks stays as it was
        // constructed, which is how the caller tells the cases apart.
        if (result.aborted || result.noUpdateFound || dialog.exec() != QDialog::Accepted)
            return result;
        QList<Task::Ptr> tasks;
        for (const auto &task : dialog.getTasks())
            tasks.append(task);
        result.tasks = tasks;
        return result;
    });
}

// The pages of the new instance dialog, each made for the dialog that lists it.
void installNewInstancePages()
{
    using Page = NewInstanceDialog::Page;
    // A maker runs anew for each dialog, so two dialogs do not share a page. The return type is
    // spelled out so that all makers have the same signature although each creates another class.
    NewInstanceDialog::setPageMaker(Page::Custom, [](NewInstanceDialog *dialog) -> BasePage * { return new CustomPage(dialog); });
    NewInstanceDialog::setPageMaker(Page::Import, [](NewInstanceDialog *dialog) -> BasePage * { return new PackImportPage(dialog); });
    NewInstanceDialog::setPageMaker(Page::Flame, [](NewInstanceDialog *dialog) -> BasePage * { return new FlamePage(dialog); });
    NewInstanceDialog::setPageMaker(Page::Modrinth, [](NewInstanceDialog *dialog) -> BasePage * { return new ModrinthPage(dialog); });
    NewInstanceDialog::setPageMaker(Page::Atl, [](NewInstanceDialog *dialog) -> BasePage * { return new AtlPage(dialog); });
    NewInstanceDialog::setPageMaker(Page::Technic, [](NewInstanceDialog *dialog) -> BasePage * { return new TechnicPage(dialog); });
    NewInstanceDialog::setPageMaker(Page::Ftb, [](NewInstanceDialog *dialog) -> BasePage * { return new FtbPage(dialog); });
    NewInstanceDialog::setPageMaker(Page::FtbImportApp, [](NewInstanceDialog *dialog) -> BasePage * { return new FTBImportAPP::ImportFTBPage(dialog); });
    NewInstanceDialog::setPageMaker(Page::LegacyFtb, [](NewInstanceDialog *dialog) -> BasePage * { return new LegacyFTB::Page(dialog); });
}

void removeNewInstancePages()
{
    using Page = NewInstanceDialog::Page;
    // This list has to name every page that installNewInstancePages sets. One added there but not
    // here would keep its maker after remove.
    for (const Page page : {Page::Custom, Page::Import, Page::Flame, Page::Modrinth, Page::Atl, Page::Technic, Page::Ftb, Page::FtbImportApp, Page::LegacyFtb})
        NewInstanceDialog::setPageMaker(page, {});
}

}  // namespace

// The shell is taken by value so that its callback can be moved on. A shell without one, as a
// caller lacking a main window may pass, just hands over an empty function.
void InterfaceSeams::install(Shell shell)
{
    UserQuestion::setAsker(&QuestionBox::ask);
    MenuEntry::setBuilders(&EntryMenu::fill, &EntryMenu::make);
    NetJob::setRetryPrompt(&askNetworkRetry);
    // Designated initialisers have to follow the order in which the struct declares its members,
    // so a new handler goes in at its declared place.
    PackFilePrompts::setHandlers({.confirmUntrustedFiles = &UntrustedModsDialog::confirm,
                                  .chooseOptionalFiles = &OptionalModDialog::choose,
                                  .supplyBlockedFiles = &BlockedModsDialog::supply});
    IconPicking::setPicker(&pickIcon);
    LauncherPartLaunch::setWindowRestorer(std::move(shell.restoreMainWindow));
    // The windows get an ordinary close event and may refuse it, so one can still be open
    // afterwards.
    LauncherPartLaunch::setWindowCloser([] { QApplication::closeAllWindows(); });
    installPackImporters();
    ResourceFolderModel::setToggleWhileRunningQuestion(&ContentQuestions::confirmToggleWhileRunning);
    ModFolderModel::setRelatedChangesAsker(&ContentQuestions::askRelatedChanges);
    installResourceDownloads();
    installNewInstancePages();
    // Not a question for the interface: the game registers its instance kind with the instance
    // list, which may not know it. It is wired here because this is where the program is put
    // together; the logic's own tests make the same call.
    MinecraftInstance::registerWithInstanceList();
}

// The counterpart of install: a seam added there needs its line here, or its callback stays set
// after the interface is taken down.
void InterfaceSeams::remove()
{
    UserQuestion::setAsker({});
    MenuEntry::setBuilders({}, {});
    NetJob::setRetryPrompt({});
    PackFilePrompts::setHandlers({});
    IconPicking::setPicker({});
    LauncherPartLaunch::setWindowRestorer({});
    LauncherPartLaunch::setWindowCloser({});
    // This call and the next three undo installPackImporters, one for each setter it uses.
    FTB::PackInstallTask::setCurseForgeStepFactory({});
    PackImporters::setTechnicProcessor({});
    PackImporters::setFlameFactory({});
    PackImporters::setModrinthFactory({});
    ResourceFolderModel::setToggleWhileRunningQuestion({});
    ModFolderModel::setRelatedChangesAsker({});
    // The three callbacks of installResourceDownloads are emptied one by one, as each has its own
    // setter.
    ResourceDownloadSeams::setDownloader({});
    ResourceDownloadSeams::setVersionChanger({});
    ResourceDownloadSeams::setUpdateChecker({});
    // install has no setter call of its own for this factory or the next, yet both are emptied
    // with the rest.
    InstanceList::setGameInstanceFactory({});
    InstanceCreationTask::setLoadAndCheckFactory({});
    removeNewInstancePages();
}
