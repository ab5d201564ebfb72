#include "InterfaceSeams.h"

#include "core/MenuEntry.h"
#include "core/UserQuestion.h"
#include "modplatform/modpack/PackFilePrompts.h"
#include "net/NetJob.h"
#include "ui/dialogs/IconPickerDialog.h"
#include "ui/icons/IconPicking.h"
#include "ui/dialogs/NetworkJobFailedDialog.h"
#include "ui/dialogs/OptionalModDialog.h"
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

}  // namespace

void InterfaceSeams::install()
{
    UserQuestion::setAsker(&QuestionBox::ask);
    MenuEntry::setBuilders(&EntryMenu::fill, &EntryMenu::make);
    NetJob::setRetryPrompt(&askNetworkRetry);
    setOptionalFilesHandler(&OptionalModDialog::choose);
    IconPicking::setPicker(&pickIcon);
}

void InterfaceSeams::remove()
{
    UserQuestion::setAsker({});
    MenuEntry::setBuilders({}, {});
    NetJob::setRetryPrompt({});
    setOptionalFilesHandler({});
    IconPicking::setPicker({});
}
