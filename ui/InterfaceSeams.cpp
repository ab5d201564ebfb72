#include "InterfaceSeams.h"

#include <QApplication>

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
#include "ui/dialogs/OptionalModDialog.h"
#include "ui/icons/IconPicking.h"
#include "ui/messagebox/QuestionBox.h"
#include "ui/widgets/EntryMenu.h"

namespace {

// The batch goes on waiting while the dialog is open; its answer comes when the dialog ends.
void askNetworkRetry(const NetJob::RetryQuestion &question, NetJob::RetryAnswer answer)
{
    auto *dialog = new NetworkJobFailedDialog(question.jobName, question.attempts, question.requests, question.failed);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto &[url, error] : question.failedRequests)
        dialog->addFailedRequest(url, error);
    QObject::connect(dialog, &QDialog::finished, dialog, [answer = std::move(answer)](int result) { answer(result == QDialog::Accepted); });
    dialog->open();
}

// Only the optional-files question: the other pack questions have handlers of their own.
void setOptionalFilesHandler(decltype(PackFilePrompts::Handlers::chooseOptionalFiles) handler)
{
    PackFilePrompts::Handlers handlers = PackFilePrompts::handlers();
    handlers.chooseOptionalFiles = std::move(handler);
    PackFilePrompts::setHandlers(std::move(handlers));
}

std::optional<QString> pickIcon(QWidget *parent, const QString &currentKey)
{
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
    FTB::PackInstallTask::setCurseForgeStepFactory([] { return std::make_unique<FTB::FlameResolverStep>(); });
    PackImporters::setTechnicProcessor([](const TechnicImportRequest &request, std::function<void()> succeeded,
                                          std::function<void(const QString &)> failed) {
        TechnicInstall::runProcessor(request, QString(), false, succeeded, failed);
    });
    PackImporters::setFlameFactory([](const PackImportRequest &request) -> InstanceCreationTask * {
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

}  // namespace

void InterfaceSeams::install(Shell shell)
{
    UserQuestion::setAsker(&QuestionBox::ask);
    MenuEntry::setBuilders(&EntryMenu::fill, &EntryMenu::make);
    NetJob::setRetryPrompt(&askNetworkRetry);
    setOptionalFilesHandler(&OptionalModDialog::choose);
    IconPicking::setPicker(&pickIcon);
    LauncherPartLaunch::setWindowRestorer(std::move(shell.restoreMainWindow));
    LauncherPartLaunch::setWindowCloser([] { QApplication::closeAllWindows(); });
    installPackImporters();
    // Not a question for the interface: the game registers its instance kind with the instance
    // list, which may not know it. It is wired here because this is where the program is put
    // together; the logic's own tests make the same call.
    MinecraftInstance::registerWithInstanceList();
}

void InterfaceSeams::remove()
{
    UserQuestion::setAsker({});
    MenuEntry::setBuilders({}, {});
    NetJob::setRetryPrompt({});
    setOptionalFilesHandler({});
    IconPicking::setPicker({});
    LauncherPartLaunch::setWindowRestorer({});
    LauncherPartLaunch::setWindowCloser({});
    FTB::PackInstallTask::setCurseForgeStepFactory({});
    PackImporters::setTechnicProcessor({});
    PackImporters::setFlameFactory({});
    PackImporters::setModrinthFactory({});
    InstanceList::setGameInstanceFactory({});
    InstanceCreationTask::setLoadAndCheckFactory({});
}
